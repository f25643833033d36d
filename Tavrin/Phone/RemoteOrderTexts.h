#pragma once

// The words of remote-order cards: what each verb says, the detail lines under a question, and
// the refusals at the yes and at an undo.

#include "Tavrin/Phone/OrderFactsAtYes.h"
#include "Tavrin/Phone/OrderRefusal.h"
#include "Tavrin/Phone/RemoteOrderCard.h"
#include "Tavrin/Phone/RemoteOrderVerb.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::RemoteOrderTexts {

// An open card is carried out only within this many seconds of its creation.
constexpr qint64 answerWindowSeconds = 600;

// "continue", "park", "stop", "save and pause", "stop the servers", or the verb's own word.
QString infinitive(RemoteOrderVerb verb);
// Whether carrying the order out changes something (the five orders on a project).
bool changes(RemoteOrderVerb verb);
// "continuing", "parked", "stopped", "merged".
QString verdictWord(PortfolioDecision::Verdict verdict);

QStringList details(const QString& mac, const QString& origin, std::optional<int> staleDays,
                    const std::optional<PortfolioDecision>& before, RemoteOrderVerb verb, const QStringList& sessions);
std::optional<OrderRefusal> refusal(const RemoteOrderCard& card, const OrderFactsAtYes& facts, const QDateTime& now);
// Whether the project's decision is still the one the card was prepared with.
bool unchanged(const RemoteOrderCard& card, const std::optional<PortfolioDecision>& current);
std::optional<QString> undoRefusal(const RemoteOrderCard& card, const std::optional<PortfolioDecision>& current,
                                   bool frozen);

} // namespace tavrin::RemoteOrderTexts
