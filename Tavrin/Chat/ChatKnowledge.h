#pragma once

// What the phone chat knows when it answers a question, and the answer itself. gather() reads
// the store on the GUI thread and the blocking parts (the vault's notes, the project's context)
// on the I/O pool: the callouts and links that fit, the notes that fit, the mail that waits for
// a reply (for a question about mail, where the caller allows it), the open to-dos, the project
// the question names, and the portfolio. reply() asks the AI with it and never fails: every
// failure is a text the phone shows.

#include "Tavrin/Callouts/CalloutKnowledge.h"
#include "Tavrin/Chat/ChatMailHeader.h"
#include "Tavrin/Chat/ChatSection.h"
#include "Tavrin/Chat/ChatTurn.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {
class WibbeltStore;
}

namespace tavrin::ChatKnowledge {

inline constexpr qsizetype maxTodos = 15;
inline constexpr qsizetype maxNotes = 5;

QCoro::Task<std::vector<ChatSection>> gather(WibbeltStore& store, QString said, bool mail);
QCoro::Task<QString> reply(WibbeltStore& store, QString said, std::vector<ChatTurn> history);

// The sections with text, each under its title, for the answers to callouts.
QString asContext(const std::vector<ChatSection>& sections);
// What the answers to callouts take from the chat: the knowledge and the links.
CalloutKnowledge forCallouts(WibbeltStore& store);
// The mail section: the fixed text when the AI may see no account's mail, else the lines.
ChatSection mailSection(const std::optional<std::vector<ChatMailHeader>>& waiting, int readDays);
// The first notes found (a title and a passage each), each under its title.
QString noteText(const std::vector<ChatSection>& notes);
// STATE.md (its first 5,000 characters) and the project's gathered context (9,000 bytes). Blocks.
QString projectText(const QString& path);

} // namespace tavrin::ChatKnowledge
