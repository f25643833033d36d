#pragma once

// How the phone chat finds the vault's notes that fit a question: a search handed in where the
// features are assembled, since the one that reads the vault stands further down. Without it
// the chat knows no notes.

#include "Tavrin/Chat/ChatSection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class ChatNotes final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatNotes)

public:
    // The notes of the vault at `vault` that fit `said`, best first: each note's title and the
    // passage that fits. Blocks: it reads the vault, so it runs on the I/O pool.
    using Search = std::function<std::vector<ChatSection>(const QString& vault, const QString& said)>;

    ChatNotes(WibbeltStore& store, Search search);

    const Search& search() const { return m_search; }

private:
    Search m_search;
};

} // namespace tavrin
