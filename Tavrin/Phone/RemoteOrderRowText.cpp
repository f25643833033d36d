/*
 * Builds the texts of one order's row from the card alone, without reading the store or changing
 * the card.
 */
#include "Tavrin/Phone/RemoteOrderRowText.h"

#include "Tavrin/Rovivo/RemoteCard.h"
#include "common/Formatters.h"

namespace tavrin::RemoteOrderRowText {

QString symbol(const RemoteOrderCard& card)
{
    return card.source == QLatin1String("watch") ? QStringLiteral("applewatch") : QStringLiteral("iphone");
}

QString said(const RemoteOrderCard& card)
{
    return QStringLiteral("“") + card.said + QStringLiteral("”");
}

// A stored result wins over the state, so the waiting text appears just for an open card without
// one.
QString outcome(const RemoteOrderCard& card)
{
    if (card.result)
        return *card.result;
    return card.isOpen() ? QStringLiteral("waiting for your yes") : QString();
}

QString origin(const RemoteOrderCard& card)
{
    return RemoteCard::deviceName(card.source) + QStringLiteral(" · ")
        + formatters::abbreviatedDateTime(card.createdAt);
}

// These verbs write a decision that can be put back; a pause or stopped servers cannot be undone
// here.
bool offersUndo(const RemoteOrderCard& card)
{
    using enum RemoteOrderVerb;
    return card.state == RemoteOrderCard::State::done
        && (card.verb == weiter || card.verb == park || card.verb == stopp);
}

} // namespace tavrin::RemoteOrderRowText
