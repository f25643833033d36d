/*
 * Turns an autostart report into the texts and rows of its page, without keeping any state. rows()
 * sorts the jobs into titled groups, jobRow() makes one row of a job using detail() for its second
 * line, and AutostartSwitch decides whether a button to turn it off or on is offered. The same
 * AutostartSwitch::way() picks the wording in turnOffQuestion(), so the question describes the way
 * that made the button appear. The caller passes in the current time and the home folder.
 */
#include "Tavrin/Hygiene/Views/AutostartRows.h"

#include "Tavrin/Hygiene/AutostartSwitch.h"
#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "common/AbbreviatedPath.h"

#include <QSet>

namespace tavrin::AutostartRows {

namespace {

using Autostart::Job;

// The group title in rows() spells out "14 days" as text, so both have to change together.
constexpr int recentDays = 14;

// The scopes "agents" and "daemons" get their own words; "user" leaves the switch and shares the
// final return.
QString scopeText(Job::Scope scope)
{
    switch (scope) {
    case Job::Scope::agents:
        return QStringLiteral("for all users");
    case Job::Scope::daemons:
        return QStringLiteral("system service, runs as administrator");
    case Job::Scope::user:
        break;
    }
    return QStringLiteral("only for you");
}

// The job's plist value becomes the row's key, by which the page finds the job again when a button
// is pressed.
ListRow jobRow(const Job& job, const QString& home)
{
    ListRow row = ListRow::item(job.plist, job.label, detail(job, home), std::nullopt, QString());
    row.titleWeight = QFont::Normal;
    row.markSpace = false;
    if (job.programMissing)
        row.subtitleLook = ListRow::SubtitleLook::alert;
    // Turning off is tried first and turning on only if that has no way, so a row gets at most one
    // of the two buttons. It gets neither when both answers are none, for instance for an entry
    // that cannot be switched from here.
    if (AutostartSwitch::way(job, home) != AutostartSwitch::Way::none)
        row.actions.push_back(RowAction::offered(turnOff));
    else if (AutostartSwitch::wayOn(job, home) != AutostartSwitch::Way::none)
        row.actions.push_back(RowAction::offered(turnOn));
    // Entries whose plist value starts with "crontab:" get no button to show a file.
    if (!job.plist.startsWith(u"crontab:"))
        row.actions.push_back(RowAction::offered(showFile));
    return row;
}

// An empty group adds nothing, not even its section row, so no title stands without entries.
void addGroup(std::vector<ListRow>& shown, const QString& key, const QString& title, const std::vector<Job>& jobs,
              const QString& home)
{
    if (jobs.empty())
        return;
    shown.push_back(ListRow::section(key, title));
    for (const Job& job : jobs)
        shown.push_back(jobRow(job, home));
}

// Keeps the order of the jobs and drops those already listed as recent, compared by their plist
// value.
std::vector<Job> without(const std::vector<Job>& jobs, const QSet<QString>& recent)
{
    std::vector<Job> kept;
    std::ranges::copy_if(jobs, std::back_inserter(kept), [&](const Job& job) { return !recent.contains(job.plist); });
    return kept;
}

} // namespace

// Each way of switching off has its own explanation, because each leaves something different
// behind: a changed entry, a copy that overrides the system's, or a disabled unit. With no way at
// all, only the title is filled and the detail stays empty.
Question turnOffQuestion(const Job& job, const QString& home)
{
    const QString title = QStringLiteral("Turn off “") + job.label + QStringLiteral("”?");
    switch (AutostartSwitch::way(job, home)) {
    case AutostartSwitch::Way::hideEntry:
        return {title,
                QStringLiteral("Its entry in ") + abbreviatedPath(QFile::decodeName(job.file), home)
                    + QStringLiteral(" is marked Hidden=true, so the desktop no longer starts it at login. "
                                     "Nothing else in the entry changes.")};
    case AutostartSwitch::Way::overrideEntry:
        return {title,
                QStringLiteral("A copy of the entry marked Hidden=true goes to ")
                    + abbreviatedPath(AutostartSwitch::overrideFile(job, home), home)
                    + QStringLiteral(", so it no longer starts for you. The system’s entry stays as it is; "
                                     "removing the copy turns it back on.")};
    case AutostartSwitch::Way::disableUnit:
        return {title,
                QStringLiteral("“systemctl --user disable” takes it out of your login. The unit file stays, "
                               "and “systemctl --user enable” turns it back on.")};
    case AutostartSwitch::Way::none:
        break;
    }
    return {title, QString()};
}

// No report gives no line at all, while an empty report still gives a count of 0. With 12 jobs and
// 3 to review the line reads "12 background entries · 3 to review"; with none to review the second
// half is left out.
std::optional<QString> meta(const std::optional<Autostart::Report>& report)
{
    if (!report)
        return std::nullopt;
    QString line = QString::number(report->jobs.size()) + QStringLiteral(" background entries");
    if (report->toReview() > 0)
        line += QStringLiteral(" · %1 to review").arg(report->toReview());
    return line;
}

// Timing and scope are present for every job, the other parts only when the job has them. A job of
// a dormant project "shop" whose program is gone thus has "project shop (dormant)" and, further
// on, "missing: " before the program's path. A script "cd x", line break, "run" shows as "runs: cd
// x ⏎ run".
QString detail(const Job& job, const QString& home)
{
    QStringList parts{Autostart::when(job), scopeText(job.scope)};
    if (job.project)
        parts << QStringLiteral("project ") + *job.project
                + (job.projectDormant ? QStringLiteral(" (dormant)") : QString());
    if (job.added)
        parts << QStringLiteral("added ") + HygieneTexts::dayText(*job.added);
    if (job.program)
        parts << (job.programMissing ? QStringLiteral("missing: ") : QString()) + abbreviatedPath(*job.program, home);
    // The text the interpreter runs, its line breaks marked, so the row stays one line.
    if (job.script)
        parts << QStringLiteral("runs: ") + QString(*job.script).replace(u'\n', QStringLiteral(" ⏎ "));
    return parts.join(QStringLiteral(" · "));
}

std::vector<ListRow> rows(const std::optional<Autostart::Report>& report, const QString& home, const QDateTime& now)
{
    if (!report)
        return {};
    // Being new outranks the other groups: an entry that is recent and whose program is missing is
    // listed under the recent ones and taken out of "The program is gone". Its second line still
    // carries the alert look from jobRow().
    const std::vector<Job> recent = report->recent(now, recentDays);
    QSet<QString> recentFiles;
    for (const Job& job : recent)
        recentFiles.insert(job.plist);
    // What has none of the three flags. A further flagged group would need its test here as well,
    // or its entries would also turn up under "Other entries". Recent ones are still in this list
    // and are removed when the group is added.
    std::vector<Job> others;
    std::ranges::copy_if(report->jobs, std::back_inserter(others),
                         [](const Job& job) { return !job.programMissing && !job.projectDormant && !job.oddPlace; });
    std::vector<ListRow> shown;
    addGroup(shown, QStringLiteral("recent"), QStringLiteral("New in the last 14 days"), recent, home);
    addGroup(shown, QStringLiteral("missing"), QStringLiteral("The program is gone"),
             without(report->missing(), recentFiles), home);
    addGroup(shown, QStringLiteral("dormant"), QStringLiteral("Belongs to dormant projects"),
             without(report->dormant(), recentFiles), home);
    addGroup(shown, QStringLiteral("odd"), QStringLiteral("Starts from an unusual place"),
             without(report->odd(), recentFiles), home);
    addGroup(shown, QStringLiteral("other"), QStringLiteral("Other entries"), without(others, recentFiles), home);
    return shown;
}

} // namespace tavrin::AutostartRows
