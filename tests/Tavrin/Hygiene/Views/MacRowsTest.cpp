/*
 * Feeds hand-made reports to the functions that turn them into rows and lines, and compares the
 * results as text. Neither a store nor a widget is involved: each call gets its whole input as
 * arguments, including the time where it matters. Rows are flattened into one string by the
 * helpers below, so an expectation reads like the row on screen. The larger cases are tables, in
 * which a _data slot supplies the inputs and expected texts for the slot of the same name.
 */
#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/Hygiene/Views/FleetPageLines.h"

#include "Tavrin/DesignKit/Color.h"
#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Freigaben::Status;
using Line = FleetPageLines::Line;

// QtTest carries table cells as QVariant, so each type used in addColumn and QFETCH has to be
// known to the meta-type system. The declarations must stand at global scope, before the first
// use.
Q_DECLARE_METATYPE(std::vector<FleetPageLines::Line>)
Q_DECLARE_METATYPE(tavrin::FleetMachine)
Q_DECLARE_METATYPE(tavrin::Freigaben::Report)
Q_DECLARE_METATYPE(tavrin::MacLevel)

namespace {

// A fixed time, so that no expectation depends on when the test runs.
const QDateTime mrNow = QDateTime(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);

// "title | subtitle | trailing" with the mark's colour name, for whole-row comparisons.
QString mrShown(const ListRow& row)
{
    // "none" covers both a row without a mark and a mark that has no status colour. A colour
    // outside the three known ones becomes "other", so it fails a comparison visibly instead of
    // passing as "none".
    QString mark = QStringLiteral("none");
    if (const QColor* color = row.mark ? row.mark->statusColor() : nullptr)
        mark = *color == Color::systemGreen() ? QStringLiteral("green")
            : *color == Color::systemRed()    ? QStringLiteral("red")
            : *color == Color::systemOrange() ? QStringLiteral("orange")
                                              : QStringLiteral("other");
    return row.title + u" | " + row.subtitle + u" | " + row.trailing + u" | " + mark;
}

// The colour a row's trailing text is drawn in.
QString macWordColour(const ListRow& row)
{
    // The alert flag is asked first and wins over a tint set on the same row.
    if (row.trailingAlert)
        return QStringLiteral("red");
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when a tint is added. A row without a tint falls through to grey.
    switch (row.trailingTint) {
    case ListRow::TrailingTint::green:
        return QStringLiteral("green");
    case ListRow::TrailingTint::orange:
        return QStringLiteral("orange");
    case ListRow::TrailingTint::none:
        break;
    }
    return QStringLiteral("grey");
}

// Makes a report with the given numbers of apps and grants, the first `dormant` apps belonging to
// dormant projects. With no apps there must be no grants either, because the grants are dealt out
// modulo the number of apps.
Freigaben::Report mrReport(int grants, int apps, int dormant, Status status, bool readable = true)
{
    Freigaben::Report made{.readable = readable, .status = status};
    for (int i = 0; i < apps; ++i) {
        Freigaben::App app{.client = QStringLiteral("org.a%1").arg(i),
                           .origin = Freigaben::App::Origin::programme,
                           .projectDormant = i < dormant};
        made.apps.push_back(app);
    }
    // Grants go round the apps in turn: 12 grants over 5 apps give 3, 3, 2, 2 and 2. Every app
    // gets at least one as long as there are no fewer grants than apps.
    for (int i = 0; i < grants; ++i)
        made.apps[size_t(i % apps)].grants.push_back({.service = QStringLiteral("kTCCServiceCamera")});
    return made;
}

} // namespace

class MacRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beforeTheFirstScan()
    {
        const std::vector<ListRow> rows = MacRows::security({.now = mrNow});
        QCOMPARE(rows.size(), std::size_t(3)); // no status rows without a mrReport
        QCOMPARE(mrShown(rows[0]), u"App Permissions | What may each app do? One click checks. |  | none"_qs);
        QCOMPARE(mrShown(rows[1]),
                 u"Agent Permissions | What may Claude Code and Codex do without asking? |  | none"_qs);
        QCOMPARE(mrShown(rows[2]), u"Autostart | What starts in the background on its own? |  | none"_qs);
        QCOMPARE(rows[0].route, u"sec:freigaben"_qs);
        // Only the scanning flag differs from the call above; it replaces the inviting subtitle of
        // the first row.
        QCOMPARE(MacRows::security({.scanning = true, .now = mrNow})[0].subtitle, u"checking …"_qs);
    }

    // The column names are looked up as strings by QFETCH, which takes the variable's name, so a
    // column and its variable have to be renamed together.
    void permissionsAndStatus_data()
    {
        QTest::addColumn<Freigaben::Report>("mrReport");
        QTest::addColumn<QStringList>("rows");
        // The four status values are, in order, disk encryption, Secure Boot, AppArmor and
        // firewall; an empty one means unknown. The last argument makes the permission store
        // unreadable, which must read as "unknown" and not as zero permissions.
        QTest::newRow("unreadable, firewall on")
            << mrReport(0, 0, 0, {std::nullopt, std::nullopt, std::nullopt, true}, false)
            << QStringList{u"App Permissions | the permission store did not answer | unknown | none"_qs,
                           u"Firewall | filters incoming connections | on | green"_qs,
                           u"Disk Encryption | unknown |  | none"_qs,
                           u"Secure Boot and AppArmor | unknown |  | none"_qs};
        // One part known to be off is enough to turn the combined row red, even while the other
        // part is unknown.
        QTest::newRow("dormant app, firewall off, SIP off")
            << mrReport(12, 5, 1, {true, false, std::nullopt, false})
            << QStringList{u"App Permissions | 12 permissions in 5 apps · 1 of dormant projects | 2 to review | red"_qs,
                           u"Firewall | off — incoming connections are not filtered | off | red"_qs,
                           u"Disk Encryption | the disk is encrypted | on | green"_qs,
                           u"Secure Boot and AppArmor | Secure Boot off · AppArmor unknown | off | red"_qs};
        // On plus unknown is not on: the combined row gets neither a word nor a mark.
        QTest::newRow("SIP unknown, Gatekeeper on")
            << mrReport(1, 1, 0, {std::nullopt, std::nullopt, true, true})
            << QStringList{u"App Permissions | 1 permissions in 1 apps | ok | green"_qs,
                           u"Firewall | filters incoming connections | on | green"_qs,
                           u"Disk Encryption | unknown |  | none"_qs,
                           u"Secure Boot and AppArmor | Secure Boot unknown · AppArmor on |  | none"_qs};
        // Green needs both parts on. Set against the case before, only the Secure Boot value has
        // changed from unknown to true.
        QTest::newRow("both on")
            << mrReport(1, 1, 0, {std::nullopt, true, true, true})
            << QStringList{u"App Permissions | 1 permissions in 1 apps | ok | green"_qs,
                           u"Firewall | filters incoming connections | on | green"_qs,
                           u"Disk Encryption | unknown |  | none"_qs,
                           u"Secure Boot and AppArmor | Secure Boot on · AppArmor confines programs | on | green"_qs};
    }
    void permissionsAndStatus()
    {
        QFETCH(Freigaben::Report, mrReport);
        QFETCH(QStringList, rows);
        QStringList texts;
        const std::vector<ListRow> made = MacRows::security({.freigaben = mrReport, .now = mrNow});
        // The two entry rows appear with or without a report and are covered elsewhere, so they
        // are left out by title. What remains is the permissions row and the three status rows, in
        // display order.
        for (const ListRow& row : made)
            if (row.title != u"Agent Permissions" && row.title != u"Autostart")
                texts << mrShown(row);
        QCOMPARE(texts, rows);
        QVERIFY(!made.back().selectable()); // a status row opens its setting, it is never selected
        QCOMPARE(made.back().key, u"pane:x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"_qs);
    }

    void agentRules()
    {
        AgentRights::Source source{.kind = AgentRights::Source::Kind::claudeLocal, .path = u"/w/a/.claude/x"_qs};
        // Two rules allow everything, three are risky and one is normal, six in all. While a broad
        // rule exists the trailing text counts the broad ones and is red; the three risky ones go
        // unmentioned.
        for (const auto level : {AgentRights::Level::weit, AgentRights::Level::weit, AgentRights::Level::riskant,
                                 AgentRights::Level::riskant, AgentRights::Level::riskant, AgentRights::Level::normal})
            source.rules.push_back({.text = u"r"_qs, .level = level});
        AgentRights::Report rights{.sources = {source}};
        QCOMPARE(mrShown(MacRows::security({.agentRights = rights, .now = mrNow})[1]),
                 u"Agent Permissions | 6 “always allow” rules in 1 files · 2 allow everything | 2 broad | red"_qs);
        // Drops the two broad rules from the front, which leaves 3 risky + 1 normal = 4. Now the
        // risky ones are counted, in orange. The order in which the rules were pushed above
        // matters for this erase.
        rights.sources[0].rules.erase(rights.sources[0].rules.begin(), rights.sources[0].rules.begin() + 2);
        QCOMPARE(mrShown(MacRows::security({.agentRights = rights, .now = mrNow})[1]),
                 u"Agent Permissions | 4 “always allow” rules in 1 files | 3 risky | orange"_qs);
    }

    void fleetRows()
    {
        // No report gives no rows at all, whereas the empty report below still gives one.
        QVERIFY(MacRows::fleet(std::nullopt).empty());
        QStringList keys;
        for (const ListRow& row : MacRows::fleet(FleetReport{}))
            keys << row.key;
        QCOMPARE(keys, QStringList{MacRows::leitstandKey}); // the control room also without machines
        // The figure is set on purpose, to show that being offline suppresses it.
        FleetMachine offline{.name = u"studio"_qs, .online = false, .usedPercent = 92};
        // Online is left unset, which means unknown and not offline, so the 85 is still shown.
        // Machine rows come first, in the report's order.
        FleetMachine unknown{.name = u"nas"_qs, .usedPercent = 85};
        const std::vector<ListRow> rows = MacRows::fleet(FleetReport{.machines = {offline, unknown}});
        QCOMPARE(rows[0].route, u"fleet:studio"_qs);
        QCOMPARE(rows[0].trailing, QString()); // an offline machine shows no figure
        QCOMPARE(rows[1].trailing, u"85%"_qs);
    }

    void loadRows_data()
    {
        QTest::addColumn<MacLevel>("pressure");
        QTest::addColumn<bool>("underLoad");
        QTest::addColumn<bool>("high"); // busy for the three minutes of the hint
        QTest::addColumn<bool>("cpuHigh"); // the last reading at or above 85%
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QString>("cpu");
        // The colour of each row's trailing word.
        QTest::addColumn<QString>("memoryWord");
        QTest::addColumn<QString>("cpuWord");
        const QString who = u"Who uses the most right now — one click shows it."_qs;
        // Shared by the three cases whose last reading is below the limit, whatever the memory or
        // the hint says.
        const QString calm = u"CPU | calm — no process stays above 85% | calm | green"_qs;
        QTest::newRow("all calm") << MacLevel::Ok << false << false << false
                                  << u"Memory | "_qs + who + u" | ok | green"_qs << calm << u"green"_qs << u"green"_qs;
        // Pressure alone changes the title, the word and the colour. The subtitle stays, because
        // only the service being under load replaces it.
        QTest::newRow("getting low, service off")
            << MacLevel::Knapp << false << false << false
            << u"Memory is getting low | "_qs + who + u" | low | orange"_qs << calm << u"orange"_qs << u"green"_qs;
        QTest::newRow("full, service pausing, processors busy")
            << MacLevel::Kritisch << true << true << true
            << u"Memory is full | The Rovivo Service pauses its AI runs until things calm down. | critical | red"_qs
            << u"CPU | under heavy load for at least three minutes | high | orange"_qs << u"red"_qs << u"orange"_qs;
        // The word is the last reading's, as on the gauge: busy now is "high" before the hint.
        QTest::newRow("busy now, not yet for three minutes")
            << MacLevel::Ok << false << false << true << u"Memory | "_qs + who + u" | ok | green"_qs
            << u"CPU | under heavy load right now | high | orange"_qs << u"green"_qs << u"orange"_qs;
        // The hint flag is still set but the last reading is low, so the row is calm. The hint
        // only chooses the wording of a busy row: "for at least three minutes" or "right now".
        QTest::newRow("calm again after a busy stretch")
            << MacLevel::Ok << false << true << false << u"Memory | "_qs + who + u" | ok | green"_qs << calm
            << u"green"_qs << u"green"_qs;
    }
    void loadRows()
    {
        QFETCH(MacLevel, pressure);
        QFETCH(bool, underLoad);
        QFETCH(bool, high);
        QFETCH(bool, cpuHigh);
        // Three of the four values are bools given by position, so a swapped pair would still
        // compile; keep them in this order.
        const std::vector<ListRow> rows = MacRows::load({pressure, underLoad, high, cpuHigh});
        QCOMPARE(rows.size(), 2u);
        QFETCH(QString, memory);
        QFETCH(QString, cpu);
        QFETCH(QString, memoryWord);
        QFETCH(QString, cpuWord);
        QCOMPARE(mrShown(rows[0]), memory);
        QCOMPARE(rows[0].route, u"mac:memory"_qs);
        // mrShown gives the word and the colour of the mark, but not the colour of the word, hence
        // this separate check.
        QCOMPARE(macWordColour(rows[0]), memoryWord);
        QCOMPARE(mrShown(rows[1]), cpu);
        QCOMPARE(rows[1].route, u"mac:cpu"_qs);
        QCOMPARE(macWordColour(rows[1]), cpuWord);
    }
    void machineLines_data()
    {
        QTest::addColumn<FleetMachine>("machine");
        QTest::addColumn<std::vector<Line>>("rightNow");
        QTest::addColumn<std::vector<Line>>("security");
        // 1500 GB is written as 1.5 TB while 245 stays in GB, and 0.05 GB of swap counts as none.
        // Two waiting updates are given as a number without names.
        QTest::newRow("unknown, little swap, one port")
            << FleetMachine{.name = u"a"_qs,
                            .os = u"Linux"_qs,
                            .freeGB = 245,
                            .totalGB = 1500,
                            .usedPercent = 75,
                            .swapGB = 0.05,
                            .memoryFreePercent = 40,
                            .updates = {u"x"_qs, u"y"_qs},
                            .openPorts = 1}
            << std::vector<Line>{{u"Reachability unknown"_qs, std::nullopt},
                                 {u"Disk: 245 GB free of 1.5 TB"_qs, u"75% used"_qs},
                                 {u"Memory: 40% free"_qs, u"no swap in use"_qs}}
            << std::vector<Line>{
                   {u"Nothing reported as off"_qs, std::nullopt},
                   {u"2 updates waiting"_qs, std::nullopt},
                   {u"1 open ports"_qs, u"the Leitstand compares them with what the machine’s role expects"_qs}};
        // A total without a free figure yields no disk line, and a missing memory figure no memory
        // line, although the used share and swap are set. A reported problem takes the place of
        // "Nothing reported as off". Four updates are counted in full, but only the first three
        // are named; without a port count there is no port line.
        QTest::newRow("no free figures, darwin updates")
            << FleetMachine{.name = u"b"_qs,
                            .online = true,
                            .os = u"Darwin 24"_qs,
                            .totalGB = 500,
                            .usedPercent = 50,
                            .swapGB = 0.1,
                            .problems = {u"FileVault off"_qs},
                            .updates = {u"u1"_qs, u"u2"_qs, u"u3"_qs, u"u4"_qs}}
            << std::vector<Line>{{u"Online"_qs, std::nullopt}}
            << std::vector<Line>{{u"FileVault off"_qs, std::nullopt}, {u"4 updates waiting"_qs, u"u1 · u2 · u3"_qs}};
    }
    void machineLines()
    {
        QFETCH(FleetMachine, machine);
        QFETCH(std::vector<Line>, rightNow);
        QFETCH(std::vector<Line>, security);
        // QVERIFY prints the expression and not the lines that differ, so on a failure the name of
        // the data row is the clue to go by.
        QVERIFY(FleetPageLines::rightNow(machine) == rightNow);
        QVERIFY(FleetPageLines::security(machine) == security);
        // Neither machine carries a time of measurement.
        QCOMPARE(FleetPageLines::when(machine, mrNow), u"not measured yet"_qs);
    }
};

TAVRIN_TEST(MacRowsTest)
#include "MacRowsTest.moc"
