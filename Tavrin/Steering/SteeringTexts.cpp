/*
 * Turns verdicts, rows and counts into the English texts and symbol names of the steering views.
 * The functions are pure apart from day(), which reads the system time zone; the current moment is
 * passed in where it matters. Most lines are built by collecting the parts that exist and joining
 * them with one separator, so an absent date or reason leaves no gap. Whether a row reads as
 * decided or proposed is left to hasDecision(now), not to the mere presence of a decision.
 */
#include "Tavrin/Steering/SteeringTexts.h"

#include "common/Text.h"

#include <QLocale>
#include <QTimeZone>

namespace tavrin::SteeringTexts {

namespace {

// Joining puts it between parts only: a single part stays bare and an empty list gives an empty
// string.
const QString dot = QStringLiteral(" · ");

QString joined(const QStringList& parts)
{
    return parts.join(dot);
}

} // namespace

// A merge without a target still gets a title, with a question mark in the target's place.
QString title(Verdict verdict, const std::optional<QString>& mergeInto)
{
    if (verdict == Verdict::Merge)
        return QStringLiteral("Merge → ") + mergeInto.value_or(QStringLiteral("?"));
    return PortfolioDecision::label(verdict);
}

QString choiceLabel(Verdict verdict)
{
    return verdict == Verdict::Merge ? QStringLiteral("Merge…") : PortfolioDecision::label(verdict);
}

QChar shortcutKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return u'w';
    case Verdict::Park:
        return u'p';
    case Verdict::Stopp:
        return u's';
    case Verdict::Merge:
        break;
    }
    // Merge leaves the switch and gets z here, which also serves as the answer for a value outside
    // the enum.
    return u'z';
}

// For Park, not proposed, this gives the verdict's label followed by " — ⌘⇧P"; a proposed verdict
// shows "Steering proposal" in place of its label, with the same key.
QString choiceHelp(Verdict verdict, bool proposed)
{
    const QString name = proposed ? QStringLiteral("Steering proposal") : PortfolioDecision::label(verdict);
    return name + QStringLiteral(" — ⌘⇧") + shortcutKey(verdict).toUpper();
}

QString symbol(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return QStringLiteral("play.circle");
    case Verdict::Park:
        return QStringLiteral("pause.circle");
    case Verdict::Stopp:
        return QStringLiteral("stop.circle");
    case Verdict::Merge:
        break;
    }
    return QStringLiteral("arrow.triangle.merge");
}

Header header(const SteeringItem& item, const QDateTime& now)
{
    Header h;
    // The symbol follows a recorded decision even when hasDecision(now) is false, so the header
    // can show the old verdict's symbol beside the title of a new proposal.
    h.symbolVerdict = item.decision ? item.decision->verdict : item.proposal.verdict;
    if (item.hasDecision(now)) {
        h.title = QStringLiteral("Decided: ") + title(item.decision->verdict, item.decision->mergeInto);
        h.reasons = item.decision->reason;
        // A decided row returns before the pill is set; the pill belongs to proposals only.
        return h;
    }
    h.title = QStringLiteral("Proposal: ") + title(item.proposal.verdict, item.proposal.mergeInto);
    // A reached review date takes the place of the confidence label, since there is room for one
    // of them.
    h.pill = item.reviewDue(now) ? QStringLiteral("Review date reached")
                                 : SteeringEngine::confidenceLabel(item.proposal.confidence);
    h.reasons = joined(item.proposal.reasons);
    return h;
}

// The date is taken after conversion to local time, so a moment late in the UTC evening can show
// the next day. The locale is fixed to keep English month names on any system, as in "Mar 5,
// 2025".
QString day(const QDateTime& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date.toTimeZone(QTimeZone::systemTimeZone()).date(), QStringLiteral("MMM d, yyyy"));
}

// A full line reads like "Your decision · on Mar 5, 2025 · review on Jun 5, 2025". A date that
// cannot be parsed is left out, and the rest of the line stands.
QString decidedLine(const PortfolioDecision& decision)
{
    QStringList parts{decision.source == PortfolioDecision::Source::User ? QStringLiteral("Your decision")
                                                                         : QStringLiteral("Rule accepted")};
    if (const auto decided = PortfolioDecision::date(decision.decidedAt))
        parts << QStringLiteral("on ") + day(*decided);
    if (decision.reviewAt)
        if (const auto review = PortfolioDecision::date(*decision.reviewAt))
            parts << QStringLiteral("review on ") + day(*review);
    return joined(parts);
}

QString undecidedSubtitle(const SteeringItem& item)
{
    const QString verdict = item.proposal.verdict == Verdict::Merge
        ? QStringLiteral("Merge into ") + item.proposal.mergeInto.value_or(QStringLiteral("?"))
        : PortfolioDecision::label(item.proposal.verdict);
    const QString reasons = joined(item.proposal.reasons);
    // The separator is added by hand here, so it has to depend on the reasons; otherwise a
    // proposal without any would end in a dangling dot.
    return QStringLiteral("Proposal: ") + verdict + (reasons.isEmpty() ? QString() : dot + reasons);
}

QString dueParkSubtitle(const SteeringItem& item)
{
    return PortfolioDecision::label(item.proposal.verdict) + QStringLiteral("?") + dot + joined(item.proposal.reasons);
}

// Both parts are optional: without a readable review date and a reason the subtitle is empty.
QString restingParkSubtitle(const SteeringItem& item)
{
    QStringList parts;
    if (item.decision && item.decision->reviewAt)
        if (const auto review = PortfolioDecision::date(*item.decision->reviewAt))
            parts << QStringLiteral("Review ") + day(*review);
    if (item.decision && !item.decision->reason.isEmpty())
        parts << item.decision->reason;
    return joined(parts);
}

// The parts come in a fixed order: merge target, reason, quiet time, cost. A plainly stopped row
// has no first part, because its verdict is not named here.
QString stoppedSubtitle(const SteeringItem& item, const std::optional<QString>& costHint)
{
    QStringList parts;
    if (item.decision && item.decision->verdict == Verdict::Merge)
        parts << QStringLiteral("Merge → ") + item.decision->mergeInto.value_or(QStringLiteral("?"));
    if (item.decision && !item.decision->reason.isEmpty())
        parts << item.decision->reason;
    if (item.staleDays)
        parts << QStringLiteral("quiet for ")
                + text::counted(*item.staleDays, QStringLiteral("day"), QStringLiteral("days"));
    if (costHint)
        parts << costSaving(*costHint);
    return joined(parts);
}

QString costSaving(const QString& costHint)
{
    // This one hint names a kind of holding instead of a saving, so "saves" in front of it would
    // make no sense. The comparison is exact; costLine() tests for the same text.
    return costHint == QLatin1String("Cloud services") ? QStringLiteral("still holds cloud services")
                                                       : QStringLiteral("saves ") + costHint;
}

QString costLine(const CostNote& note)
{
    QString line = QStringLiteral("Still holds ") + note.holdings.join(QStringLiteral(", "));
    // The general hint would add nothing after the list of holdings, so only other hints are
    // appended.
    if (note.hint != QLatin1String("Cloud services"))
        line += QStringLiteral(" — ") + note.hint;
    return line;
}

QString allProjectsSubtitle(const SteeringItem& item, const QDateTime& now)
{
    if (item.hasDecision(now)) {
        QStringList parts{PortfolioDecision::label(item.decision->verdict)};
        if (!item.decision->reason.isEmpty())
            parts << item.decision->reason;
        return joined(parts);
    }
    return QStringLiteral("Proposal: ") + PortfolioDecision::label(item.proposal.verdict) + dot
        + joined(item.proposal.reasons);
}

// With a limit of 5, 7 continuing projects give "2 over your limit of 5"; exactly 5 give 0 and no
// warning.
std::optional<QString> limitWarning(qsizetype continuing, qint64 limit)
{
    const qint64 over = qint64(continuing) - limit;
    if (over < 1)
        return std::nullopt;
    return QString::number(over) + QStringLiteral(" over your limit of ") + QString::number(limit)
        + QStringLiteral(" — park what is not up right now.");
}

QString archiveTitle(qsizetype count)
{
    return QStringLiteral("Archive ") + text::counted(count, QStringLiteral("Project"), QStringLiteral("Projects"));
}

QString confidenceHeading(SteeringEngine::Confidence confidence, qsizetype count)
{
    return SteeringEngine::confidenceLabel(confidence) + QStringLiteral(" proposal · ") + QString::number(count);
}

QString chipLabel(SteeringFilter filter)
{
    switch (filter) {
    case SteeringFilter::Klar:
        return QStringLiteral("Clear");
    case SteeringFilter::Wahrscheinlich:
        return QStringLiteral("Likely");
    case SteeringFilter::Offen:
        return QStringLiteral("Open");
    case SteeringFilter::Entschieden:
        return QStringLiteral("Decided");
    case SteeringFilter::Aktiv:
        return QStringLiteral("Active");
    case SteeringFilter::Archivieren:
        return QStringLiteral("Archive");
    case SteeringFilter::None:
        break;
    }
    // None has no chip, so its text is empty.
    return {};
}

QString chipTooltip(SteeringFilter filter, qsizetype over, qint64 limit)
{
    switch (filter) {
    case SteeringFilter::Klar:
        return QStringLiteral("The rules are sure — accept them in bulk");
    case SteeringFilter::Wahrscheinlich:
        return QStringLiteral("A good tendency — check briefly, then accept in bulk");
    case SteeringFilter::Offen:
        return QStringLiteral("Gray area or review date reached — you decide here");
    case SteeringFilter::Entschieden:
        return QStringLiteral("Your decisions (right-click: undo)");
    case SteeringFilter::Aktiv:
        // Only this tooltip uses the two numbers: with over at 0 or below it explains where the
        // limit is set instead of asking to park.
        if (over > 0)
            return text::counted(over, QStringLiteral("project"), QStringLiteral("projects"))
                + QStringLiteral(" over your limit of ") + QString::number(limit)
                + QStringLiteral(" on “Continue” — park the oldest");
        return QStringLiteral("Decided “Continue” — the limit is under Settings › General");
    case SteeringFilter::Archivieren:
        return QStringLiteral("Stopped or merged, but still in the watch folder");
    case SteeringFilter::None:
        break;
    }
    return {};
}

// Counts by proposal, not by decision: a row must be undecided or due for review, and proposed as
// Weiter. One decided as Weiter whose review is not due is left out, as is any row with
// legacyDecided set.
qsizetype continueCount(const std::vector<SteeringItem>& visible, const QDateTime& now)
{
    return std::count_if(visible.begin(), visible.end(), [&](const SteeringItem& row) {
        return !row.legacyDecided && (!row.decision || row.reviewDue(now)) && row.proposal.verdict == Verdict::Weiter;
    });
}

// Keeps the order of the pairs given and does not skip zeros: counts of 3 and 0 give two parts,
// the second starting with "0".
QString balanceText(const std::vector<std::pair<Verdict, qsizetype>>& balance)
{
    QStringList parts;
    for (const auto& [verdict, count] : balance)
        parts << QString::number(count) + u' ' + PortfolioDecision::label(verdict);
    return joined(parts);
}

} // namespace tavrin::SteeringTexts
