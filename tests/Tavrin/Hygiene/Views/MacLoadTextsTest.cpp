/*
 * Checks the wording MacLoadTexts gives the load page: the memory and CPU figures, the text for an
 * empty list, and the detail, stop title and stop permission of a process group. Rows sit on both
 * sides of a limit where the wording changes, and one test ties the CPU word to the one
 * GaugeReadings gives for the same share. Groups come from mlGroup, which keeps the process count
 * and the list of pids in step.
 */
#include "Tavrin/Hygiene/Views/MacLoadTexts.h"
#include "Tavrin/MainWindow/Views/GaugeReadings.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using LoadWatch::Group;

namespace {

// Fills pids with count made-up numbers from 100 on, so 3 gives 100, 101 and 102, and 0 leaves the
// list empty. The name is fixed to node, which is why every expected title speaks of node.
Group mlGroup(int count, std::optional<QString> command, std::optional<ProcessExplainer::Explanation> explanation,
              bool underSession = false)
{
    Group group{.name = QStringLiteral("node"), .count = count, .command = std::move(command)};
    for (int i = 0; i < count; ++i)
        group.pids << 100 + i;
    group.explanation = std::move(explanation);
    group.underSession = underSession;
    return group;
}

} // namespace

class MacLoadTextsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memoryMeta_data()
    {
        QTest::addColumn<std::optional<double>>("inUse");
        QTest::addColumn<int>("pressure"); // a MacLevel
        QTest::addColumn<QString>("shown"); // empty: no meta line
        // 0.125 is 12.5%, which has to read 13%: rounding half to even would give 12%.
        QTest::newRow("half away from zero") << std::optional(0.125) << int(MacLevel::Ok) << u"13% used · ok"_qs;
        QTest::newRow("low") << std::optional(0.9) << int(MacLevel::Knapp) << u"90% used · low"_qs;
        // A share above 1 is capped, so 1.2 reads 100% and not 120%.
        QTest::newRow("never above 100") << std::optional(1.2) << int(MacLevel::Kritisch) << u"100% used · critical"_qs;
        QTest::newRow("unreadable") << std::optional<double>() << int(MacLevel::Ok) << QString();
    }
    void memoryMeta()
    {
        QFETCH(std::optional<double>, inUse);
        QFETCH(int, pressure);
        QFETCH(QString, shown);
        // An unreadable share returns no text at all, and value_or turns that into the empty
        // string the row expects.
        QCOMPARE(MacLoadTexts::memoryMeta(inUse, MacLevel(pressure)).value_or(QString()), shown);
    }

    void measurementAndCores()
    {
        const QDateTime now(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);
        QCOMPARE(MacLoadTexts::when(std::nullopt, now), u"not measured yet"_qs);
        QVERIFY(!MacLoadTexts::cpuMeta(std::nullopt));
        // The share 0.405 is 40.5% and rounds up to 41%. It lies below 0.85, so the word is calm.
        const LoadWatch::Snapshot snapshot{.at = now.addSecs(-120), .cpuShare = 0.405};
        // Just the beginning is compared, which leaves the wording of the elapsed time open.
        QVERIFY(MacLoadTexts::when(snapshot, now).startsWith(u"measured "_qs));
        QCOMPARE(MacLoadTexts::cpuMeta(snapshot).value_or(QString()), u"41% of all cores busy · calm"_qs);
    }

    // An empty list never reads as calm beside a high figure.
    void emptyListAgreesWithTheFigure_data()
    {
        QTest::addColumn<bool>("hints");
        QTest::addColumn<std::optional<double>>("cpuShare");
        QTest::addColumn<QString>("begins");
        const QString nothing = u"Nothing unusual."_qs;
        const QString shortLived = u"No program running now takes a noticeable share"_qs;
        // The memory list has no CPU share to contradict, so it gets the same text as a calm CPU.
        QTest::newRow("memory list") << true << std::optional<double>() << nothing;
        QTest::newRow("calm") << true << std::optional(0.84) << nothing;
        // The text changes at 0.85 itself, the same line at which cpuMeta turns from calm to high.
        QTest::newRow("high") << true << std::optional(0.85) << shortLived;
        QTest::newRow("all cores") << true << std::optional(1.0) << shortLived;
        // With the notice off that is what the text says, even though 0.88 would otherwise count
        // as high.
        QTest::newRow("notice off, high") << false << std::optional(0.88) << u"The load notice is off"_qs;
    }
    void emptyListAgreesWithTheFigure()
    {
        QFETCH(bool, hints);
        QFETCH(std::optional<double>, cpuShare);
        QFETCH(QString, begins);
        const QString shown = MacLoadTexts::emptyText(hints, cpuShare);
        QVERIFY2(shown.startsWith(begins), qPrintable(shown));
    }

    // The page's figure carries the word every other page gives the same reading.
    void cpuMetaSaysTheGaugesWord_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("shown");
        QTest::newRow("calm") << 0.14 << u"14% of all cores busy · calm"_qs;
        QTest::newRow("just below the line") << 0.84 << u"84% of all cores busy · calm"_qs;
        QTest::newRow("on the line") << 0.85 << u"85% of all cores busy · high"_qs;
        QTest::newRow("all cores") << 1.0 << u"100% of all cores busy · high"_qs;
    }
    void cpuMetaSaysTheGaugesWord()
    {
        QFETCH(double, share);
        QFETCH(QString, shown);
        const LoadWatch::Snapshot snapshot{.at = QDateTime::currentDateTimeUtc(), .cpuShare = share};
        QCOMPARE(MacLoadTexts::cpuMeta(snapshot).value_or(QString()), shown);
        // section cuts at the separator and keeps what follows, so "84% of all cores busy · calm"
        // yields "calm". If the limit moved in one of the two places alone, this comparison would
        // fail.
        QCOMPARE(GaugeReadings::cpu(share).word, shown.section(u" · "_qs, 1));
    }

    void groups_data()
    {
        QTest::addColumn<Group>("group");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("stoppable");
        QTest::addColumn<QString>("title");
        // The flag beside the text says whether this kind of process may be stopped. It is not
        // enough by itself: the rows below refuse a group started by a session and one with no
        // processes left.
        const ProcessExplainer::Explanation server{u"A dev server"_qs, true};
        QTest::newRow("explained, one process")
            << mlGroup(1, u"node vite"_qs, server) << u"A dev server"_qs << true << u"Stop node?"_qs;
        // The count appears in the title from more than one process on. Both 1 and 0 give the
        // plain "Stop node?".
        QTest::newRow("three processes") << mlGroup(3, u"node vite"_qs, server) << u"A dev server"_qs << true
                                         << u"Stop node ×3?"_qs;
        QTest::newRow("started by a session")
            << mlGroup(1, u"node vite"_qs, server, true) << u"A dev server"_qs << false << u"Stop node?"_qs;
        QTest::newRow("explained, not to stop")
            << mlGroup(1, std::nullopt, ProcessExplainer::Explanation{u"The desktop"_qs, false}) << u"The desktop"_qs
            << false << u"Stop node?"_qs;
        QTest::newRow("no processes left")
            << mlGroup(0, u"node"_qs, server) << u"A dev server"_qs << false << u"Stop node?"_qs;
        // The program is the first word of the command once leading spaces are gone, so the
        // arguments "--fast x" are dropped. A group without an explanation cannot be stopped.
        QTest::newRow("unknown with a program")
            << mlGroup(1, u"  /opt/tool/bin/run --fast x"_qs, std::nullopt)
            << u"Tavrin doesn’t know this one. Program: /opt/tool/bin/run"_qs << false << u"Stop node?"_qs;
        QTest::newRow("unknown, no command") << mlGroup(1, std::nullopt, std::nullopt)
                                             << u"Tavrin doesn’t know this one."_qs << false << u"Stop node?"_qs;
        // A command of nothing but spaces holds no program, so the text is the same as with no
        // command.
        QTest::newRow("unknown, blank command")
            << mlGroup(1, u"   "_qs, std::nullopt) << u"Tavrin doesn’t know this one."_qs << false << u"Stop node?"_qs;
    }
    void groups()
    {
        QFETCH(Group, group);
        QFETCH(QString, detail);
        QFETCH(bool, stoppable);
        QFETCH(QString, title);
        QCOMPARE(MacLoadTexts::detail(group), detail);
        QCOMPARE(MacLoadTexts::stoppable(group), stoppable);
        QCOMPARE(MacLoadTexts::stopTitle(group), title);
    }
};

// As the class is defined in a .cpp file, its moc output has to be included after it, on the next
// line.
TAVRIN_TEST(MacLoadTextsTest)
#include "MacLoadTextsTest.moc"
