/*
 * Supplies the wording of the report page for the kind named in the route. `of` picks the kind,
 * the small line and the title, while the other functions give the text of the weekly and the
 * service page. Nothing is stored between calls, so the relative times follow the `now` of each
 * call.
 */
#include "Tavrin/Rovivo/BerichtPageText.h"

#include "common/Formatters.h"

namespace tavrin {

namespace {

// The prefix and the relative time of `date`; empty without a date.
QString ago(const char* prefix, const std::optional<QDateTime>& date, const QDateTime& now)
{
    return date ? QLatin1String(prefix) + formatters::relativeNamed(*date, now) : QString();
}

} // namespace

BerichtPageText BerichtPageText::of(const QString& kind, const MaintenanceConfig& maintenance, const QDateTime& now)
{
    // Takes the date of the digest text rather than of the last weekly run, so the line tells the
    // age of what the page shows.
    if (kind == u"woche")
        return {Kind::Woche, ago("created ", maintenance.weeklyDigestAt, now), QStringLiteral("Weekly Report")};
    if (kind == u"portfolio")
        return {Kind::Portfolio, ago("last ", maintenance.lastMonthlyRun, now), QStringLiteral("Portfolio")};
    if (kind == u"quartal")
        return {Kind::Quartal, ago("last ", maintenance.lastQuarterlyRun, now), QStringLiteral("Quarterly Check")};
    if (kind == u"fern")
        return {Kind::Fern, QString(), QStringLiteral("Remote Orders")};
    // Catches "dienst" and also any unknown kind, so a route that matches nothing else still opens
    // a page with a title.
    return {Kind::Dienst, maintenance.enabled ? QStringLiteral("on") : QStringLiteral("off"),
            QStringLiteral("Rovivo Service")};
}

QStringList BerichtPageText::weeklyLines(const MaintenanceConfig& maintenance)
{
    // The separator must be the one BerichtEntry splits at, or the list's title and the page's
    // first line would differ. "A · B" gives two lines.
    return maintenance.weeklyDigestText.value_or(QString()).split(QStringLiteral(" · "));
}

std::vector<BerichtPageText::Run> BerichtPageText::lastRuns(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    // Unlike `ago`, this names a missing date, because a run's line is listed even when it has not
    // happened yet.
    const auto note = [&now](const std::optional<QDateTime>& date) {
        return date ? formatters::relativeNamed(*date, now) : QStringLiteral("never");
    };
    return {{QStringLiteral("Daily: new folders, Git, triage"), note(maintenance.lastDailyRun)},
            {QStringLiteral("Weekly: report"), note(maintenance.lastWeeklyRun)},
            {QStringLiteral("Monthly: portfolio, favorites, ideas"), note(maintenance.lastMonthlyRun)},
            {QStringLiteral("Quarterly: demand, graveyard, stars"), note(maintenance.lastQuarterlyRun)}};
}

// A budget of 5 reads "at most 5 AI calls"; the number is inserted as given.
QString BerichtPageText::budgetText(qint64 budgetPerRun)
{
    return QStringLiteral("Every hour the service checks what is due and makes at most ")
        + QString::number(budgetPerRun) + QStringLiteral(" AI calls; the rest stays due. Under load it pauses.");
}

} // namespace tavrin
