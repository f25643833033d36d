#pragma once

// The remote-order cards as the report lists them, handed in by the feature that keeps the
// cards: the report reads them here without knowing that feature. GUI thread.

#include "Tavrin/Rovivo/RemoteCard.h"

#include <QObject>

#include <vector>

namespace tavrin {

class WibbeltStore;

class RemoteCardFeed final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteCardFeed)

public:
    explicit RemoteCardFeed(WibbeltStore& store);

    // Oldest first.
    const std::vector<RemoteCard>& cards() const { return m_cards; }
    // The store's cards; none when no feature feeds any.
    static std::vector<RemoteCard> of(const WibbeltStore& store);
    void setCards(std::vector<RemoteCard> cards);

Q_SIGNALS:
    void cardsChanged();

private:
    std::vector<RemoteCard> m_cards;
};

} // namespace tavrin
