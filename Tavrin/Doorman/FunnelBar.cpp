/*
 * Tallies projects by stage in one pass and words the two push buttons, whose labels share one
 * builder and one time estimate; nothing is kept between calls.
 */
#include "Tavrin/Doorman/FunnelBar.h"

namespace tavrin::FunnelBar {

namespace {

constexpr qint64 oneMinuteBelow = 90;

QString buttonLabel(const QString& verb, qint64 pending, qint64 secondsEach)
{
    return verb + u' ' + QString::number(pending) + QStringLiteral(" · ") + estimate(pending, secondsEach);
}

} // namespace

Counts counts(const std::vector<PriorityProject>& projects)
{
    Counts counted;
    for (const PriorityProject& project : projects) {
        if (project.retired) {
            ++counted.retired;
            continue;
        }
        // The stages nest: a deep project counts as discovered, rated and deep, a retired one in
        // none of them.
        ++counted.discovered;
        if (project.tier == Tier::Triaged || project.tier == Tier::Deep)
            ++counted.rated;
        if (project.tier == Tier::Deep)
            ++counted.deep;
    }
    return counted;
}

QString estimate(qint64 projects, qint64 secondsEach)
{
    const qint64 seconds = projects * secondsEach;
    // Whole-minute division would turn five projects at 10 seconds, 50 in all, into "~0 min"; from
    // 90 on it rounds down, so 150 seconds read "~2 min".
    if (seconds < oneMinuteBelow)
        return QStringLiteral("~1 min");
    return u'~' + QString::number(seconds / 60) + QStringLiteral(" min");
}

std::optional<QString> rateLabel(qint64 pendingTriage)
{
    if (pendingTriage < 1)
        return std::nullopt;
    return buttonLabel(QStringLiteral("Rate"), pendingTriage, secondsPerTriage);
}

std::optional<QString> deepenLabel(qint64 pendingDeep)
{
    if (pendingDeep < 1)
        return std::nullopt;
    return buttonLabel(QStringLiteral("Deepen"), pendingDeep, secondsPerDeep);
}

QString retiredHelp(qint64 retired)
{
    return QString::number(retired) + QStringLiteral(" retired");
}

} // namespace tavrin::FunnelBar
