/*
 * Feeds hand-built autostart reports through AutostartRows and compares the result as plain text.
 * Jobs are made with a shared helper and a fixed clock, given the flags a case needs, put into a
 * report and turned into rows; a second helper then flattens the rows into strings, so that
 * grouping, order, wording and the red look are checked in one comparison. The summary line and
 * the detail text of a job are checked directly.
 */
#include "Tavrin/Hygiene/Views/AutostartRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Autostart::Job;

namespace {

// Every date in the expected texts is counted back from this moment: 40 days before Mar 20, 2025
// is Feb 8, 2025. Changing it means changing those texts.
const QDateTime startNow = QDateTime(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());

// Leaves program, project, scope and the warning flags at their defaults, so a test sets just the
// fields its case is about. With nothing else set, a job reads "starts at login · only for you"
// plus its date.
Job job(const QString& label, int addedDaysAgo)
{
    Job made;
    made.label = label;
    made.plist = u"/home/me/.config/autostart/"_qs + label + u".desktop"_qs;
    made.atLogin = true;
    made.added = startNow.addDays(-addedDaysAgo);
    return made;
}

// "# heading" or "label | detail {alert}".
QStringList autostartLines(const std::vector<ListRow>& rows)
{
    QStringList shown;
    for (const ListRow& row : rows) {
        if (row.kind == ListRow::Kind::section) {
            shown << u"# "_qs + row.title;
            continue;
        }
        // The look of a subtitle is not part of its text, so it is spelled out as a suffix;
        // otherwise a row that lost its red would still compare equal.
        const QString alert = row.subtitleLook == ListRow::SubtitleLook::alert ? u" {red}"_qs : QString();
        shown << row.title + u" | "_qs + row.subtitle + alert;
    }
    return shown;
}

} // namespace

// The Autostart page's groups: each entry once, a new one only among the new ones.
class AutostartRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groups()
    {
        Job fresh = job(u"fresh"_qs, 2); // new and gone: only among the new ones, in red
        fresh.program = u"/home/me/code/tool/bin/watch"_qs;
        fresh.programMissing = true;
        fresh.project = u"tool"_qs;
        fresh.projectDormant = true;
        Job gone = job(u"gone"_qs, 40);
        gone.program = u"/opt/removed/sync"_qs;
        gone.programMissing = true;
        Job both = job(u"both"_qs, 40); // dormant and odd: among the dormant ones only
        both.project = u"inbox"_qs;
        both.projectDormant = true;
        both.oddPlace = true;
        Job odd = job(u"odd"_qs, 40);
        odd.oddPlace = true;
        odd.scope = Job::Scope::agents;
        // The system-wide scope decides the wording here: atLogin is still true from job(), yet
        // the row is expected to say "starts at boot".
        Job plain = job(u"plain"_qs, 40);
        plain.scope = Job::Scope::daemons;
        plain.program = u"/usr/bin/plain"_qs;
        Job newer = job(u"newer"_qs, 1);
        // The jobs go in nearly back to front, so the expected order has to come from the
        // grouping. Within the new ones the latest comes first: newer (1 day) stands before fresh
        // (2 days) although it is passed after it.
        const Autostart::Report report{startNow, {plain, odd, both, gone, fresh, newer}};
        QCOMPARE(autostartLines(AutostartRows::rows(report, u"/home/me"_qs, startNow)),
                 (QStringList{
                     u"# New in the last 14 days"_qs,
                     u"newer | starts at login · only for you · added Mar 19, 2025"_qs,
                     u"fresh | starts at login · only for you · project tool (dormant) · added Mar 18, 2025 · "
                     "missing: ~/code/tool/bin/watch {red}"_qs,
                     u"# The program is gone"_qs,
                     u"gone | starts at login · only for you · added Feb 8, 2025 · missing: /opt/removed/sync {red}"_qs,
                     u"# Belongs to dormant projects"_qs,
                     u"both | starts at login · only for you · project inbox (dormant) · added Feb 8, 2025"_qs,
                     u"# Starts from an unusual place"_qs,
                     u"odd | starts at login · for all users · added Feb 8, 2025"_qs,
                     u"# Other entries"_qs,
                     u"plain | starts at boot · system service, runs as administrator · added Feb 8, 2025 · "
                     "/usr/bin/plain"_qs,
                 }));
        // The 4 matches fresh, gone, both and odd, the jobs with a missing program, a dormant
        // project or an odd place. newer is in the new group but has none of these, so being new
        // does not add to the count.
        QCOMPARE(AutostartRows::meta(report).value_or(QString()), u"6 background entries · 4 to review"_qs);
    }

    void aScriptIsShownWithItsInterpreter()
    {
        Job shell = job(u"shell"_qs, 40);
        shell.program = u"/bin/sh"_qs;
        shell.script = u"cd ~/x\n./run --all"_qs;
        // The line break inside the script becomes "⏎", which keeps a script of several lines on
        // one row.
        QCOMPARE(AutostartRows::detail(shell, u"/home/me"_qs),
                 u"starts at login · only for you · added Feb 8, 2025 · /bin/sh · runs: cd ~/x ⏎ ./run --all"_qs);
    }

    void meta_data()
    {
        QTest::addColumn<std::optional<Autostart::Report>>("report");
        QTest::addColumn<QString>("meta");
        QTest::newRow("no report") << std::optional<Autostart::Report>() << QString();
        QTest::newRow("no entries") << std::optional(Autostart::Report{startNow, {}}) << u"0 background entries"_qs;
        QTest::newRow("one, nothing to review")
            << std::optional(Autostart::Report{startNow, {job(u"a"_qs, 30)}}) << u"1 background entries"_qs;
    }

    void meta()
    {
        QFETCH(std::optional<Autostart::Report>, report);
        QFETCH(QString, meta);
        QCOMPARE(AutostartRows::meta(report).value_or(QString()), meta);
        // An empty report gives no rows at all, not a placeholder row, although its summary line
        // still says "0 background entries". The test for a missing report comes first because
        // report-> needs a value.
        QCOMPARE(AutostartRows::rows(report, u"/home/me"_qs, startNow).empty(), !report || report->jobs.empty());
    }
};

TAVRIN_TEST(AutostartRowsTest)

#include "AutostartRowsTest.moc"
