/*
 * Checks the one-line summaries that MacAreaStatus builds for the areas, and the mapping between
 * route strings, areas and raw names in macArea. Most tests are data-driven: Qt Test runs the slot
 * ending in _data first, then calls the slot of the same name once per row. areaShown flattens a
 * status into one string, so a single comparison covers tint, line and word together. Small
 * builders in the unnamed namespace make the agent rule and machine inputs, and one fixed instant
 * serves both as the time of the reports and as the current time.
 */
#include "Tavrin/Hygiene/Views/MacAreaStatus.h"
#include "Tavrin/Hygiene/MacArea.h"

#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Tint = MacAreaStatus::Tint;

namespace {

// A fixed instant in UTC keeps the results independent of the day, the hour and the time zone of
// the run. Reports carry the same instant as their time, so their age is zero.
const QDateTime areaNow = QDateTime(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);

// "tint | line | word", the tint "none" without one.
QString areaShown(const MacAreaStatus& status)
{
    // Indexed by the numeric value of Tint, so the order must match that of the enumerators, and a
    // further tint needs its name here. QList::at asserts on an index out of range in debug
    // builds.
    static const QStringList names{QStringLiteral("green"), QStringLiteral("orange"), QStringLiteral("red"),
                                   QStringLiteral("grey")};
    const QString tint = status.tint ? names.at(int(*status.tint)) : QStringLiteral("none");
    return tint + u" | " + status.line + u" | " + status.word;
}

// Builds a report with one source holding count identical broad rules, so count is what the rules
// add to the "to review" figure. With 0 there is still a report with a source in it, which is a
// different input from std::nullopt, where there is no report at all.
AgentRights::Report wideRules(int count)
{
    AgentRights::Source source;
    for (int at = 0; at < count; ++at)
        source.rules.push_back({QStringLiteral("Bash(*)"), AgentRights::Level::weit, QStringLiteral("everything")});
    return {areaNow, {source}};
}

// Sets just the fields the machines summary is tested on. An empty online means the reachability
// is unknown, which is distinct from false, and an empty used means there is no disk reading.
FleetMachine areaMachine(const QString& name, std::optional<bool> online, std::optional<qint64> used,
                         QStringList problems = {})
{
    FleetMachine machine;
    machine.name = name;
    machine.online = online;
    machine.usedPercent = used;
    machine.problems = std::move(problems);
    return machine;
}

} // namespace

// The macro specialises a Qt template, so these lines stand at global scope, outside the unnamed
// namespace, and ahead of the test functions that put the types into columns.
Q_DECLARE_METATYPE(std::optional<MacAreaStatus::Volume>)
Q_DECLARE_METATYPE(MacAreaStatus::SecurityInputs)
Q_DECLARE_METATYPE(std::vector<FleetMachine>)

// What each area's header of the This Computer list says while folded, and which area a route
// belongs to.
class MacAreaStatusTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theAreaOfARoute_data()
    {
        // QFETCH finds a column by its name and checks its type, so the names and types here must
        // agree with those fetched in the test.
        QTest::addColumn<std::optional<QString>>("route");
        QTest::addColumn<QString>("area"); // empty: none
        QTest::newRow("nothing selected") << std::optional<QString>() << QString();
        QTest::newRow("memory") << std::optional(u"mac:memory"_qs) << u"load"_qs;
        QTest::newRow("codex") << std::optional(u"codex:limits"_qs) << u"limits"_qs;
        QTest::newRow("claude tokens") << std::optional(u"claude:tokens"_qs) << u"limits"_qs;
        // This route has no colon and must match as a whole: a plain "begins with" test would also
        // claim advice2 in the next row.
        QTest::newRow("advice") << std::optional(u"advice"_qs) << u"storage"_qs;
        QTest::newRow("a longer word beginning with advice") << std::optional(u"advice2"_qs) << QString();
        QTest::newRow("removal queue") << std::optional(u"free:queue"_qs) << u"storage"_qs;
        QTest::newRow("a project's leftovers") << std::optional(u"left:/w/shop"_qs) << u"storage"_qs;
        QTest::newRow("tier") << std::optional(u"tier:kannWeg"_qs) << u"storage"_qs;
        QTest::newRow("dev") << std::optional(u"dev:xcode"_qs) << u"storage"_qs;
        QTest::newRow("disk") << std::optional(u"disk:caches"_qs) << u"storage"_qs;
        QTest::newRow("volume") << std::optional(u"vol:Data"_qs) << u"storage"_qs;
        QTest::newRow("agent permissions") << std::optional(u"sec:agenten"_qs) << u"security"_qs;
        QTest::newRow("a machine") << std::optional(u"fleet:studio"_qs) << u"machines"_qs;
        // A bare project id and the sim: and goal: routes belong to no area. An unfamiliar prefix
        // must give nothing rather than fall back to some default area.
        QTest::newRow("a project") << std::optional(u"6F1C0E52-8F4B-4C1A-9E59-0B8D3C2A7E11"_qs) << QString();
        QTest::newRow("a simulator") << std::optional(u"sim:ABC"_qs) << QString();
        QTest::newRow("a goal") << std::optional(u"goal:1"_qs) << QString();
    }
    void theAreaOfARoute()
    {
        QFETCH(std::optional<QString>, route);
        QFETCH(QString, area);
        const std::optional<MacArea> owner = macArea::owning(route);
        // No owner becomes an empty string, which is how the area column writes "none".
        QCOMPARE(owner ? macArea::raw(*owner) : QString(), area);
        if (owner)
            QCOMPARE(macArea::fromRaw(area), owner);
    }

    void rawValuesGoBothWays()
    {
        QStringList titles;
        // Titles are collected in the order of macArea::all, so the comparison after the loop
        // checks that order as well as the wording.
        for (MacArea area : macArea::all) {
            QCOMPARE(macArea::fromRaw(macArea::raw(area)), std::optional(area));
            titles << macArea::title(area);
        }
        QCOMPARE(titles,
                 QStringList({u"Load"_qs, u"AI Limits"_qs, u"Storage"_qs, u"Security"_qs, u"Other Machines"_qs}));
        // Raw values are lower case and matched by case, so the title "Load" is not accepted in
        // place of "load". An empty string gives no area either.
        QCOMPARE(macArea::fromRaw(u"Load"_qs), std::nullopt);
        QCOMPARE(macArea::fromRaw(QString()), std::nullopt);
    }

    void load_data()
    {
        QTest::addColumn<int>("pressure");
        QTest::addColumn<bool>("high");
        QTest::addColumn<QString>("expected");
        // The worse of the two readings sets the tint: a high CPU turns calm memory orange, and
        // critical memory is red whatever the CPU does. The word knows just two states, so orange
        // and red both say busy.
        QTest::newRow("calm") << int(MacLevel::Ok) << false << u"green | Memory ok · CPU calm | calm"_qs;
        QTest::newRow("busy processors, memory fine")
            << int(MacLevel::Ok) << true << u"orange | Memory ok · CPU high | busy"_qs;
        QTest::newRow("low memory") << int(MacLevel::Knapp) << false << u"orange | Memory low · CPU calm | busy"_qs;
        QTest::newRow("critical memory and busy")
            << int(MacLevel::Kritisch) << true << u"red | Memory critical · CPU high | busy"_qs;
    }
    void load()
    {
        QFETCH(int, pressure);
        QFETCH(bool, high);
        QFETCH(QString, expected);
        QCOMPARE(areaShown(MacAreaStatus::load(MacLevel(pressure), high)), expected);
    }

    void limits_data()
    {
        using Reading = std::optional<double>;
        QTest::addColumn<Reading>("claude");
        QTest::addColumn<Reading>("codex");
        QTest::addColumn<QString>("expected");
        // With no reading on either side there is no tint and no word. With one reading, the other
        // name is left out of the line instead of being shown as 0%.
        QTest::newRow("neither") << Reading() << Reading() << u"none | No values yet | "_qs;
        QTest::newRow("only codex, 81.6") << Reading() << Reading(81.6) << u"orange | Codex 82% | 82%"_qs;
        QTest::newRow("claude 95, codex 20") << Reading(95) << Reading(20) << u"red | Claude 95% · Codex 20% | 95%"_qs;
        // The text rounds 94.6 to 95%, yet the tint stays orange, while a true 95 in the row above
        // is red. Rounding before choosing the tint would break this row.
        QTest::newRow("the unrounded peak decides: 94.6 is orange")
            << Reading(94.6) << Reading() << u"orange | Claude 95% | 95%"_qs;
        // The line keeps its fixed order, but the word takes the higher reading: 40.5 rounds up to
        // 41%.
        QTest::newRow("codex higher than claude")
            << Reading(10) << Reading(40.5) << u"green | Claude 10% · Codex 41% | 41%"_qs;
    }
    void limits()
    {
        QFETCH(std::optional<double>, claude);
        QFETCH(std::optional<double>, codex);
        QFETCH(QString, expected);
        QCOMPARE(areaShown(MacAreaStatus::limits(claude, codex)), expected);
    }

    void storage_data()
    {
        using Volume = std::optional<MacAreaStatus::Volume>;
        QTest::addColumn<Volume>("worst");
        QTest::addColumn<qint64>("advice");
        QTest::addColumn<QString>("expected");
        // Sizes are bytes in decimal units, so 41'200'000'000 reads as 41.2 GB.
        const Volume fine = MacAreaStatus::Volume{41'200'000'000, 500'000'000'000, MacLevel::Ok};
        // Without a volume the 5 GB of advice is not mentioned, since there is no free space to
        // put it beside.
        QTest::newRow("no report") << Volume() << qint64(5'000'000'000) << u"none | Reading storage … | "_qs;
        // The advice is named from 1'000'000'000 bytes on. One byte less, in the next row, drops
        // that part of the line but leaves tint and word alone.
        QTest::newRow("advice of exactly 1 GB")
            << fine << qint64(1'000'000'000) << u"green | 41.2 GB free of 500 GB · 1 GB can go | good"_qs;
        QTest::newRow("advice just under 1 GB")
            << fine << qint64(999'999'999) << u"green | 41.2 GB free of 500 GB | good"_qs;
        QTest::newRow("low") << Volume(MacAreaStatus::Volume{9'000'000'000, 250'000'000'000, MacLevel::Knapp})
                             << qint64(0) << u"orange | 9 GB free of 250 GB | low"_qs;
        QTest::newRow("full") << Volume(MacAreaStatus::Volume{0, 250'000'000'000, MacLevel::Kritisch}) << qint64(0)
                              << u"red | 0 B free of 250 GB | critical"_qs;
    }
    void storage()
    {
        QFETCH(std::optional<MacAreaStatus::Volume>, worst);
        QFETCH(qint64, advice);
        QFETCH(QString, expected);
        QCOMPARE(areaShown(MacAreaStatus::storage(worst, advice)), expected);
    }

    void security_data()
    {
        QTest::addColumn<MacAreaStatus::SecurityInputs>("inputs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no report yet") << MacAreaStatus::SecurityInputs{.now = areaNow}
                                       << u"none | Apps, agents and autostart: open to check | "_qs;
        // Its protection status is left empty, so all four protections count as unknown. The later
        // reports start as copies of this one and change the status alone.
        Freigaben::Report clean{areaNow, true, {}, {}};
        // Unknown is never on: the header is green only when every protection is known and on.
        QTest::newRow("all unknown, nothing to review")
            << MacAreaStatus::SecurityInputs{clean, std::nullopt, std::nullopt, areaNow}
            << u"grey | Nothing to review · 4 protections unknown | unknown"_qs;
        Freigaben::Report oneUnknown = clean;
        oneUnknown.status = {true, true, std::nullopt, true};
        QTest::newRow("one unknown, the others on")
            << MacAreaStatus::SecurityInputs{oneUnknown, wideRules(0), std::nullopt, areaNow}
            << u"grey | Nothing to review · 1 protection unknown | unknown"_qs;
        // Just one of the four values is set, so three stay unknown. The 2 to review are the two
        // agent rules: the unencrypted disk shows as a protection that is off but adds nothing to
        // that count. Off outranks unknown, hence red and not grey.
        Freigaben::Report encryptionOff = clean;
        encryptionOff.status.fileVault = false;
        QTest::newRow("two broad agent rules and the disk unencrypted")
            << MacAreaStatus::SecurityInputs{encryptionOff, wideRules(2), std::nullopt, areaNow}
            << u"red | 2 to review · a protection is off · 3 protections unknown | look"_qs;
        // Unlike the disk encryption above, a firewall that is off also counts as 1 to review,
        // though there are no agent rules here.
        Freigaben::Report offAndOn = clean;
        offAndOn.status = {true, true, true, false};
        QTest::newRow("the firewall off, the others on")
            << MacAreaStatus::SecurityInputs{offAndOn, wideRules(0), std::nullopt, areaNow}
            << u"red | 1 to review · a protection is off | look"_qs;
        // Two protections are off but 1 is to review: the firewall counts there and Secure Boot
        // does not.
        Freigaben::Report twoOff = clean;
        twoOff.status = {true, false, true, false};
        QTest::newRow("Secure Boot and the firewall off")
            << MacAreaStatus::SecurityInputs{twoOff, wideRules(0), std::nullopt, areaNow}
            << u"red | 1 to review · 2 protections are off | look"_qs;
        Autostart::Report missing{areaNow, {}};
        Autostart::Job job;
        job.label = u"sync"_qs;
        job.programMissing = true;
        // The same job twice gives two findings, so 1 rule + 2 jobs = 3 to review. Anything to
        // review makes the header red even while all four protections are unknown.
        missing.jobs = {job, job};
        QTest::newRow("agent rules and autostart add up")
            << MacAreaStatus::SecurityInputs{clean, wideRules(1), missing, areaNow}
            << u"red | 3 to review · 4 protections unknown | look"_qs;
        Freigaben::Report allOn = clean;
        allOn.status = {true, true, true, true};
        QTest::newRow("every protection on")
            << MacAreaStatus::SecurityInputs{allOn, wideRules(0), std::nullopt, areaNow}
            << u"green | Nothing to review | ok"_qs;
    }
    void security()
    {
        QFETCH(MacAreaStatus::SecurityInputs, inputs);
        QFETCH(QString, expected);
        QCOMPARE(areaShown(MacAreaStatus::security(inputs)), expected);
    }

    void machines_data()
    {
        QTest::addColumn<std::vector<FleetMachine>>("machines");
        QTest::addColumn<QString>("expected");
        // At 95% this machine would call for a look if it were reachable. Being offline it is
        // counted as offline and nothing more, and the tint stays green.
        QTest::newRow("one offline") << std::vector{areaMachine(u"a"_qs, false, 95)}
                                     << u"green | 1 machines · 1 offline | "_qs;
        QTest::newRow("one online at 92 %")
            << std::vector{areaMachine(u"a"_qs, true, 92)} << u"red | 1 machines · 1 to look at | "_qs;
        // At 85% a machine is worth a look but only grey, while 92% in the row above is red. The
        // 79% in the last row raises nothing.
        QTest::newRow("unknown reachability counts as reachable")
            << std::vector{areaMachine(u"a"_qs, std::nullopt, 85)} << u"grey | 1 machines · 1 to look at | "_qs;
        QTest::newRow("a problem alone wants a look")
            << std::vector{areaMachine(u"a"_qs, true, 40, {u"FileVault off"_qs}), areaMachine(u"b"_qs, false, {}),
                           areaMachine(u"c"_qs, true, 10)}
            << u"grey | 3 machines · 1 offline · 1 to look at | "_qs;
        QTest::newRow("all well") << std::vector{areaMachine(u"a"_qs, true, 79), areaMachine(u"b"_qs, true, {})}
                                  << u"green | 2 machines | "_qs;
    }
    void machines()
    {
        QFETCH(std::vector<FleetMachine>, machines);
        QFETCH(QString, expected);
        // Only the machine list is filled, the other parts of the report stay empty.
        QCOMPARE(areaShown(MacAreaStatus::machines(FleetReport{machines, {}, {}, {}})), expected);
    }
};

// The test class is defined in a .cpp file, so moc's output is included below, after the class, to
// supply what Q_OBJECT declares.
TAVRIN_TEST(MacAreaStatusTest)
#include "MacAreaStatusTest.moc"
