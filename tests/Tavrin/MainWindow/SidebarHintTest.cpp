/*
 * Checks the short hint beside each sidebar list: its text, whether it is an alert, or that there
 * is none. Each row of forList_data() carries a function that edits a fresh MainListInputs, and
 * forList() applies it and compares what SidebarHint::forList returns. A row therefore states only
 * the inputs that matter to it, and the rest keep their defaults. The helpers above the class
 * build those inputs, and all rows are judged at one fixed moment, so the clock of the machine
 * plays no part.
 */
#include "Tavrin/MainWindow/SidebarHint.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;
using Hint = std::optional<SidebarHint>;
using Edit = std::function<void(MainListInputs&)>;

// The macro specialises a Qt template, so it stands at global scope with the type's full name,
// ahead of the columns that use it.
Q_DECLARE_METATYPE(tavrin::MainList)
Q_DECLARE_METATYPE(Edit)

namespace {

// Noon local time, after the fixture rows' due review dates.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));

// The expected texts hold characters such as "€", "·" and "…", so they are read as UTF-8.
Hint hint(const char* text, bool alert = false)
{
    return SidebarHint{QString::fromUtf8(text), alert};
}

// A row without a decision and with open confidence, which the heute cases count as one question.
SteeringItem question(const QString& name)
{
    return Row(name, Verdict::Park, Confidence::Offen, QStringLiteral("idle"));
}

// A row already decided as Weiter; the number keeps the names of several rows apart.
SteeringItem continued(int n)
{
    return Row(QStringLiteral("c%1").arg(n)).decided(test::decision(Verdict::Weiter));
}

// The ids are new on each call. The cases count the matches and do not look at their content.
Doorman::Match twin()
{
    return {QUuid::createUuid(),        QStringLiteral("new"), QStringLiteral("/new"),
            QUuid::createUuid(),        QStringLiteral("old"), 0.9,
            QStringLiteral("same name")};
}

// Limits with a single reading, for the seven-day window; a default Limits, used in one mac case,
// has none.
ClaudeUsage::Limits limit(double percent)
{
    return {{{ClaudeUsage::Window::sevenDay, percent, now, now}}};
}

// What runs: a dev server in each of `servers`, a container in each of `containers`.
Abraeumer::Snapshot running(const QStringList& servers, const QStringList& containers, int simulators)
{
    Abraeumer::Snapshot snapshot;
    snapshot.at = now;
    // The path doubles as the source of the name: mid(1) drops the slash, so "/a" is called "a".
    // Giving a path twice yields two servers in one project.
    for (const QString& path : servers)
        snapshot.servers.push_back({4711, u"vite"_qs, {5173}, path, path.mid(1)});
    for (const QString& path : containers)
        snapshot.containers.push_back({u"c0ffee"_qs, u"db"_qs, path, path.mid(1)});
    // Simulators belong to no path, so they can be counted but not assigned to a project.
    for (int n = 0; n < simulators; ++n)
        snapshot.simulators.push_back({QStringLiteral("UDID-%1").arg(n), u"Pixel"_qs, std::nullopt});
    return snapshot;
}

// An open entry has 2 in its first count, a saved one has zeros throughout. The hint counts
// entries, not this number: two open entries give "2", not "4".
Feierabend::Entry evening(bool open)
{
    return {
        QUuid::createUuid(), QStringLiteral("p"), QStringLiteral("/p"), qint64(open ? 2 : 0), qint64(0), qint64(0), 0};
}

} // namespace

class SidebarHintTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forList_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Hint>("hint");
        // The parameter types turn lambdas and std::nullopt into Edit and Hint; the << operator of
        // a test row needs exactly the column's type and would not convert them.
        const auto row = [](const char* name, MainList list, Edit edit, Hint expected) {
            QTest::newRow(name) << list << edit << expected;
        };
        using L = MainList;
        using Goal = MainListInputs::GoalStatus;

        // Nothing to decide means no hint at all, not a "0".
        row(
            "heute: nothing", L::Heute, [](MainListInputs&) {}, std::nullopt);
        row(
            "heute: two questions", L::Heute,
            [](MainListInputs& in) {
                in.items = {question(u"a"_qs), question(u"b"_qs)};
            },
            hint("2"));
        // Without questions, the goal and the twin are simply added: 1 + 1 gives "2".
        row(
            "heute: an overdue goal and a twin", L::Heute,
            [](MainListInputs& in) {
                in.today.overdueGoals = {{QUuid::createUuid(), u"g"_qs, now}};
                in.today.doormanMatches = {twin()};
            },
            hint("2"));
        // Questions and the rest are kept apart once both exist: two questions, then the twin and
        // the go pick, give "2 + 2".
        row(
            "heute: two questions and a twin", L::Heute,
            [](MainListInputs& in) {
                in.items = {question(u"a"_qs), question(u"b"_qs)};
                in.today.doormanMatches = {twin()};
                in.today.goPick = continued(9);
            },
            hint("2 + 2"));

        row(
            "laeuft: no snapshot", L::Laeuft, [](MainListInputs&) {}, std::nullopt);
        // Projects are counted by path, so a server and a container in "/a" make one.
        row(
            "laeuft: server and container of one project", L::Laeuft,
            [](MainListInputs& in) { in.running = running({u"/a"_qs}, {u"/a"_qs}, 0); }, hint("1"));
        row(
            "laeuft: simulators alone", L::Laeuft, [](MainListInputs& in) { in.running = running({}, {}, 2); },
            hint("2 sim."));
        // Two servers in "/a" and a container in "/b" are two projects; the simulator is added
        // after the dot.
        row(
            "laeuft: projects and a simulator", L::Laeuft,
            [](MainListInputs& in) {
                in.running = running({u"/a"_qs, u"/a"_qs}, {u"/b"_qs}, 1);
            },
            hint("2 · 1 sim."));
        // An empty snapshot gives the same result as none.
        row(
            "laeuft: nothing runs", L::Laeuft, [](MainListInputs& in) { in.running = running({}, {}, 0); },
            std::nullopt);

        // Unlike most lists here, this one has a text even when nothing is wrong.
        row(
            "mac: calm", L::Mac, [](MainListInputs&) {}, hint("calm"));
        row(
            "mac: high load", L::Mac, [](MainListInputs& in) { in.loadIsHigh = true; }, hint("Load", true));
        row(
            "mac: memory low", L::Mac, [](MainListInputs& in) { in.memoryPressure = MacLevel::Knapp; },
            hint("low", true));
        // At 96 % the limit comes before a critical level; at 85 %, in the next case, the critical
        // level comes first.
        row(
            "mac: limit 96 % beats critical memory", L::Mac,
            [](MainListInputs& in) {
                in.claudeLimits = limit(96);
                in.memoryPressure = MacLevel::Kritisch;
            },
            hint("Claude 96%", true));
        row(
            "mac: limit 85 % under a critical disk", L::Mac,
            [](MainListInputs& in) {
                in.claudeLimits = limit(85);
                in.worstDisk = MacLevel::Kritisch;
            },
            hint("critical", true));
        row(
            "mac: limit 84.6 % rounds", L::Mac, [](MainListInputs& in) { in.claudeLimits = limit(84.6); },
            hint("Claude 85%", true));
        // Rounded, this would read 80 %, yet no alert is expected: the level must be chosen from
        // the raw value, and rounding is for the text.
        row(
            "mac: limit 79.6 % is no limit level", L::Mac, [](MainListInputs& in) { in.claudeLimits = limit(79.6); },
            hint("calm"));
        // Limits that hold no reading count as no limit, not as an error.
        row(
            "mac: limits without a reading", L::Mac,
            [](MainListInputs& in) { in.claudeLimits = ClaudeUsage::Limits{}; }, hint("calm"));

        row(
            "ziele: no open goal", L::Ziele, [](MainListInputs&) {}, std::nullopt);
        // Zero days left reads "today" and is no alert; one day takes the singular, more take the
        // plural.
        row(
            "ziele: due today", L::Ziele,
            [](MainListInputs& in) {
                in.soonestGoal = Goal{Goal::Kind::Open, 0};
            },
            hint("today"));
        row(
            "ziele: due tomorrow", L::Ziele,
            [](MainListInputs& in) {
                in.soonestGoal = Goal{Goal::Kind::Open, 1};
            },
            hint("1 day"));
        row(
            "ziele: in five days", L::Ziele,
            [](MainListInputs& in) {
                in.soonestGoal = Goal{Goal::Kind::Open, 5};
            },
            hint("5 days"));
        // The day number is 0, as for a goal due today, so the kind alone makes it overdue.
        row(
            "ziele: overdue", L::Ziele,
            [](MainListInputs& in) {
                in.soonestGoal = Goal{Goal::Kind::Overdue, 0};
            },
            hint("overdue", true));
        row(
            "ziele: reached", L::Ziele,
            [](MainListInputs& in) {
                in.soonestGoal = Goal{Goal::Kind::Reached, 0};
            },
            std::nullopt);

        const QDateTime today(QDate(2025, 3, 1), QTime(9, 0));
        row(
            "todos: three due today", L::Todos,
            [today](MainListInputs& in) {
                in.todos = {{today, today, std::nullopt}, 5};
            },
            hint("3"));
        row(
            "todos: one more due yesterday", L::Todos,
            [today](MainListInputs& in) {
                in.todos = {{today, today, today, today.addDays(-1)}, 5};
            },
            hint("4", true));
        row(
            "todos: none due, some open", L::Todos,
            [](MainListInputs& in) {
                in.todos = {{}, 2};
            },
            hint("2"));
        row(
            "todos: none at all", L::Todos,
            [](MainListInputs& in) {
                in.todos = {{}, 0};
            },
            std::nullopt);

        row(
            "arbeit: two projects", L::Arbeit,
            [](MainListInputs& in) {
                in.workingProjects = {{u"/a"_qs, u"a"_qs, {}}, {u"/b"_qs, u"b"_qs, {}}};
            },
            hint("2 open"));
        row(
            "sessions: three waiting", L::Sessions, [](MainListInputs& in) { in.sessionsWaiting = 3; },
            hint("3 waiting", true));
        row(
            "sessions: none waiting", L::Sessions, [](MainListInputs& in) { in.sessionsWaiting = 0; }, std::nullopt);

        row(
            "feierabend: no report yet", L::Feierabend, [](MainListInputs&) {}, hint("from 17:00"));
        // Three entries, of which one is saved: only the two open ones count.
        row(
            "feierabend: two open", L::Feierabend,
            [](MainListInputs& in) {
                in.eveningReport = Feierabend::Report{now, {evening(true), evening(false), evening(true)}};
            },
            hint("2", true));
        // With everything saved, the text is the same as before any report.
        row(
            "feierabend: all saved", L::Feierabend,
            [](MainListInputs& in) {
                in.eveningReport = Feierabend::Report{now, {evening(false)}};
            },
            hint("from 17:00"));

        // Makes an edit that adds the given number of Weiter rows and sets the limit of active
        // projects. Both values are copied, because the edit runs later, in forList().
        const auto continuing = [](int count, qint64 most) {
            return [count, most](MainListInputs& in) {
                for (int n = 0; n < count; ++n)
                    in.items.push_back(continued(n));
                in.maxActiveProjects = most;
            };
        };
        // Only exceeding the limit alerts: 6 over 5 does, 5 of 5 in the next case does not.
        row("weiter: six over five", L::Weiter, continuing(6, 5), hint("6", true));
        row("weiter: five of five", L::Weiter, continuing(5, 5), hint("5"));
        // Of the two rows, only the one decided as Park counts.
        row(
            "park: counted, never alert", L::Park,
            [](MainListInputs& in) {
                in.items = {Row(u"p"_qs).decided(test::decision(Verdict::Park)), continued(1)};
            },
            hint("1"));
        // Both rows carry a decision, so nothing undecided is left.
        row("unentschieden: none", L::Unentschieden, continuing(2, 5), std::nullopt);
        row("alle: every row", L::Alle, continuing(3, 5), hint("3"));

        // A whole amount drops its cents; the next case shows two decimals and a thousands comma,
        // 1234.5 as "€1,234.50".
        row(
            "kosten: whole euros", L::Kosten, [](MainListInputs& in) { in.monthlyCostEur = 12.0; }, hint("€12"));
        row(
            "kosten: cents", L::Kosten, [](MainListInputs& in) { in.monthlyCostEur = 1234.5; }, hint("€1,234.50"));
        row(
            "kosten: nothing", L::Kosten, [](MainListInputs& in) { in.monthlyCostEur = 0.0; }, std::nullopt);
        row(
            "abraeumen: two open", L::Abraeumen, [](MainListInputs& in) { in.cleanupOpen = 2; }, hint("2"));

        // The dots appear only while there is no snapshot yet.
        row(
            "cloudflare: first scan runs", L::Cloudflare, [](MainListInputs& in) { in.cloudflareScanning = true; },
            hint("…"));
        // A finished scan without findings that count gives no hint.
        row(
            "cloudflare: only quiet findings", L::Cloudflare, [](MainListInputs& in) { in.cloudflareSnapshot = true; },
            std::nullopt);
        // During a rescan the known number stays, as the findings take precedence over the sign of
        // a running scan.
        row(
            "cloudflare: rescan keeps the findings", L::Cloudflare,
            [](MainListInputs& in) {
                in.cloudflareScanning = in.cloudflareSnapshot = true;
                in.cloudflareFindings = 2;
            },
            hint("2", true));

        // Any count in the inbox case is an alert, while the areas in the next case are merely
        // counted.
        row(
            "eingang: alert", L::Eingang, [](MainListInputs& in) { in.inbox = 3; }, hint("3", true));
        row(
            "bereiche", L::Bereiche, [](MainListInputs& in) { in.areas = 4; }, hint("4"));
        row(
            "ressourcen: none", L::Ressourcen, [](MainListInputs& in) { in.resources = 0; }, std::nullopt);
        row(
            "paraProjekte", L::ParaProjekte, [](MainListInputs& in) { in.paraProjectRows = 7; }, hint("7"));
        // Three rows are supplied on purpose: this list gives no hint even when there is something
        // to count.
        row("ohneGit: never", L::OhneGit, continuing(3, 5), std::nullopt);
        // The inbox number is set here as well, but it belongs to Eingang and must not show up
        // beside Mail.
        row(
            "mail: never", L::Mail, [](MainListInputs& in) { in.inbox = 3; }, std::nullopt);
        row(
            "bericht: never", L::Bericht, [](MainListInputs&) {}, std::nullopt);
    }

    void forList()
    {
        QFETCH(MainList, list);
        QFETCH(Edit, edit);
        // New for each row, so no edit can leak into the next.
        MainListInputs inputs;
        edit(inputs);
        // QTEST fetches the expected value from the "hint" column itself, which is why that column
        // has no QFETCH above.
        QTEST(SidebarHint::forList(list, inputs, now), "hint");
    }
};

TAVRIN_TEST(SidebarHintTest)
#include "SidebarHintTest.moc"
