/*
 * Words the cards and judges whether an order may still go ahead, at the yes and at an undo. The
 * functions keep no state and change nothing: they weigh the card, which holds the decision it was
 * prepared with, against facts the caller passes in. An empty optional from either refusal check
 * means go ahead.
 */
#include "Tavrin/Phone/RemoteOrderTexts.h"

#include "common/Formatters.h"

namespace tavrin::RemoteOrderTexts {

namespace {

using enum RemoteOrderVerb;
using State = RemoteOrderCard::State;

QString projectName(const RemoteOrderCard& card)
{
    return card.name.value_or(QStringLiteral("The project"));
}

bool steers(RemoteOrderVerb verb)
{
    // Pause and server orders change something too but set no verdict. The verbs here must be the
    // ones verdictOf maps.
    return verb == weiter || verb == park || verb == stopp;
}

std::optional<PortfolioDecision::Verdict> verdictOf(RemoteOrderVerb verb)
{
    switch (verb) {
    case weiter:
        return PortfolioDecision::Verdict::Weiter;
    case park:
        return PortfolioDecision::Verdict::Park;
    case stopp:
        return PortfolioDecision::Verdict::Stopp;
    default:
        return std::nullopt;
    }
}

QString verdictOrNone(const std::optional<PortfolioDecision>& decision)
{
    return decision ? verdictWord(decision->verdict) : QStringLiteral("without a verdict");
}

} // namespace

QString infinitive(RemoteOrderVerb verb)
{
    // Without a default, a verb added but given no case ends at the empty string.
    switch (verb) {
    case weiter:
        return QStringLiteral("continue");
    case park:
        return QStringLiteral("park");
    case stopp:
        return QStringLiteral("stop");
    case pause:
        return QStringLiteral("save and pause");
    case server:
        return QStringLiteral("stop the servers");
    case feierabend:
        return QStringLiteral("feierabend");
    case limit:
        return QStringLiteral("limit");
    case laeuft:
        return QStringLiteral("laeuft");
    }
    return {};
}

bool changes(RemoteOrderVerb verb)
{
    // Listed by exclusion: a new verb counts as changing something until it is named here.
    return verb != feierabend && verb != limit && verb != laeuft;
}

QString verdictWord(PortfolioDecision::Verdict verdict)
{
    switch (verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QStringLiteral("continuing");
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("parked");
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("stopped");
    case PortfolioDecision::Verdict::Merge:
        return QStringLiteral("merged");
    }
    return {};
}

QStringList details(const QString& mac, const QString& origin, std::optional<int> staleDays,
                    const std::optional<PortfolioDecision>& before, RemoteOrderVerb verb, const QStringList& sessions)
{
    QString first = mac + QStringLiteral(" · ") + origin;
    // Tested for presence, not value, so 0 days still adds the commit part.
    if (staleDays)
        first += QStringLiteral(" · last commit ") + formatters::daysAgo(*staleDays);
    QStringList lines{first};
    // A parked project with the verb weiter gives “parked → continuing”; without an earlier
    // decision it is “no verdict → continuing”. Read-only verbs match no branch and keep the first
    // line alone.
    if (const std::optional<PortfolioDecision::Verdict> target = verdictOf(verb)) {
        lines.append((before ? verdictWord(before->verdict) : QStringLiteral("no verdict")) + QStringLiteral(" → ")
                     + verdictWord(*target));
        if (verb == stopp)
            lines.append(QStringLiteral("lands on the computer under “Archive”"));
    } else if (verb == pause) {
        lines.append(sessions.isEmpty() ? QStringLiteral("no open session") : sessions.join(QStringLiteral(", ")));
        lines.append(QStringLiteral("saves, writes the hand-over, pauses"));
    } else if (verb == server) {
        lines.append(sessions.isEmpty() ? QStringLiteral("nothing running")
                                        : QStringLiteral("running: ") + sessions.join(QStringLiteral(", ")));
        lines.append(QStringLiteral("can’t be undone — restart it as usual"));
    }
    return lines;
}

bool unchanged(const RemoteOrderCard& card, const std::optional<PortfolioDecision>& current)
{
    // Two missing decisions count as unchanged, a single missing one as changed.
    if (!card.before || !current)
        return !card.before && !current;
    // The time counts too: parked at 9:00 and parked again at 9:05 is a change.
    return card.before->verdict == current->verdict && card.before->decidedAt == current->decidedAt;
}

std::optional<OrderRefusal> refusal(const RemoteOrderCard& card, const OrderFactsAtYes& facts, const QDateTime& now)
{
    // An answer after exactly 600,000 ms still passes, one at 600,001 ms does not. This check
    // comes first, so an old card reads as expired whatever else holds.
    if (card.createdAt.msecsTo(now) > answerWindowSeconds * 1000)
        return OrderRefusal{
            State::expired,
            QStringLiteral("Expired — after ten minutes I don’t run anything. Say it again if it still stands.")};
    if (!facts.enabled)
        return OrderRefusal{State::rejected,
                            QStringLiteral("Remote orders have been switched off since — nothing changed.")};
    // A server stop is judged by age and the switch alone; the checks below do not apply to it.
    if (card.verb == server)
        return std::nullopt;
    if (facts.foreign)
        return OrderRefusal{State::rejected,
                            projectName(card) + QStringLiteral(" is not your own repo — nothing changed.")};
    if (facts.frozen)
        return OrderRefusal{State::rejected,
                            projectName(card)
                                + QStringLiteral(" is frozen — you can change that only on the computer.")};
    // A pause goes ahead whatever the verdict is now; a steering order needs the decision its card
    // was prepared with.
    if (steers(card.verb) && !unchanged(card, facts.current))
        return OrderRefusal{State::failed,
                            QStringLiteral("Not done: ") + projectName(card) + QStringLiteral(" is now ")
                                + verdictOrNone(facts.current) + QLatin1Char('.')};
    return std::nullopt;
}

std::optional<QString> undoRefusal(const RemoteOrderCard& card, const std::optional<PortfolioDecision>& current,
                                   bool frozen)
{
    // Past this point the card has a steering verb, so verdictOf below returns a value.
    if (card.state != State::done || !steers(card.verb))
        return QStringLiteral("Nothing to undo here.");
    if (frozen)
        return projectName(card) + QStringLiteral(" has been frozen since — you can change that only on the computer.");
    // The verdict this order set must still be in place; after a park, a project that is now
    // continuing is not undone. Unlike at the yes, the decision's time plays no part.
    if (current && current->verdict == verdictOf(card.verb))
        return std::nullopt;
    return QStringLiteral("Not undone: ") + projectName(card) + QStringLiteral(" is now ") + verdictOrNone(current)
        + QLatin1Char('.');
}

} // namespace tavrin::RemoteOrderTexts
