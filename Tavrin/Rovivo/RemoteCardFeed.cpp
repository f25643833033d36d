/*
 * Keeps the cards and announces changes after storing them, so listeners read the new list; `of`
 * returns a copy that later changes leave alone.
 */
#include "Tavrin/Rovivo/RemoteCardFeed.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

RemoteCardFeed::RemoteCardFeed(WibbeltStore&)
{
}

std::vector<RemoteCard> RemoteCardFeed::of(const WibbeltStore& store)
{
    const RemoteCardFeed* feed = store.findSlice<RemoteCardFeed>();
    return feed ? feed->cards() : std::vector<RemoteCard>{};
}

void RemoteCardFeed::setCards(std::vector<RemoteCard> cards)
{
    m_cards = std::move(cards);
    Q_EMIT cardsChanged();
}

} // namespace tavrin
