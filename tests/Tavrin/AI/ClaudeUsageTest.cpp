/*
 * Takes Claude rate-limit events through parsing, recording and reading back. An event line is
 * parsed into values per window, merged into a limits file on disk, and that file is read back as
 * a list of readings without the expired ones. Events carry usage as a fraction, while the file
 * and the readings hold percent. The tests that record share one file path, so the file is removed
 * before each test. The current time is passed in as a fixed instant, which keeps expiry
 * independent of the clock.
 */
#include "Tavrin/AI/ClaudeUsage.h"
#include "common/Json.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

// Reset times in the rows are placed around this instant: 1750003600 is one hour ahead and still
// current, 1749000000 is already past.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, QTimeZone::utc());

// The info text is pasted in unchecked, so a row decides by itself whether the line is valid JSON.
QByteArray eventLine(const QByteArray& info)
{
    return "{\"type\":\"rate_limit_event\",\"rate_limit_info\":" + info + "}";
}

// Reads from disk on each call, so an assertion sees what record really wrote.
QJsonObject limitsFile()
{
    return json::parseObject(test::readFile(limitsFilePath()));
}

} // namespace

class ClaudeUsageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row too. The result of remove is ignored because the file is often
    // absent.
    void init() { QFile::remove(limitsFilePath()); }

    void parseEvent_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("windows");
        // A negative value means that no five-hour percentage is compared.
        QTest::addColumn<double>("fiveHourPercent");
        // Both windows are expected although the top-level type names just seven_day; 0.25 becomes
        // 25 percent.
        QTest::newRow("both unified windows")
            << eventLine(R"({"unifiedWindows":{"five_hour":{"utilization":0.25,"resetsAt":1750003600},
                                           "seven_day":{"utilization":0.5,"resetsAt":1750300000}},
                        "rateLimitType":"seven_day","utilization":0.9,"resetsAt":1})")
            << QStringList{"five_hour", "seven_day"} << 25.0;
        QTest::newRow("single type") << eventLine(
            R"({"rateLimitType":"five_hour","utilization":0.42,"resetsAt":1750003600})")
                                     << QStringList{"five_hour"} << 42.0;
        // With no known window left the result is absent altogether, not an empty map.
        QTest::newRow("unknown window ignored")
            << eventLine(R"({"unifiedWindows":{"opus_week":{"utilization":0.1,"resetsAt":1}}})") << QStringList{}
            << -1.0;
        // A unified object without a known window must not block the single type next to it: 0.1
        // gives 10 percent.
        QTest::newRow("unified empty falls back to type") << eventLine(
            R"({"unifiedWindows":{"x":{"utilization":0.1,"resetsAt":1}},"rateLimitType":"five_hour","utilization":0.1,"resetsAt":1750003600})")
                                                          << QStringList{"five_hour"} << 10.0;
        // The utilization is text and the reset time is absent, so no window can be built.
        QTest::newRow("missing numbers") << eventLine(R"({"rateLimitType":"five_hour","utilization":"0.4"})")
                                         << QStringList{} << -1.0;
        // The marker text occurs in the line, but the type field decides.
        QTest::newRow("other type") << QByteArray(R"({"type":"assistant","text":"rate_limit_event"})") << QStringList{}
                                    << -1.0;
        QTest::newRow("no marker") << QByteArray(R"({"type":"result"})") << QStringList{} << -1.0;
        // Contains the marker, so a plain text search would accept it; parsing has to fail
        // quietly.
        QTest::newRow("not JSON") << QByteArray("rate_limit_event {") << QStringList{} << -1.0;
        QTest::newRow("info not an object")
            << QByteArray(R"({"type":"rate_limit_event","rate_limit_info":3})") << QStringList{} << -1.0;
    }
    void parseEvent()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, windows);
        QFETCH(double, fiveHourPercent);
        const auto parsed = ClaudeUsage::parseEvent(QString::fromUtf8(line));
        QCOMPARE(parsed.has_value(), !windows.isEmpty());
        if (!parsed)
            return;
        // The comparison depends on order, so rows list five_hour before seven_day.
        QCOMPARE(parsed->keys(), windows);
        if (fiveHourPercent >= 0)
            QCOMPARE(parsed->value("five_hour").value("used_percentage"), fiveHourPercent);
        // Percentage and reset time. The capture time is added later, by record.
        QCOMPARE(parsed->first().size(), 2);
    }

    void recordMergesIntoTheFile()
    {
        // Holds a window the event does not mention, an outdated five-hour entry with a key of its
        // own, and an unrelated note.
        test::writeFile(limitsFilePath(),
                        R"({"seven_day":{"used_percentage":12,"resets_at":1750300000,"captured_at":1,"extra":"x"},
                            "five_hour":{"used_percentage":99,"resets_at":1,"old":true},"note":"keep"})");
        ClaudeUsage::record(
            QString::fromUtf8(eventLine(R"({"rateLimitType":"five_hour","utilization":0.42,"resetsAt":1750003600})")),
            now);
        const QJsonObject file = limitsFile();
        QCOMPARE(file.value("note").toString(), QString("keep"));
        QCOMPARE(file.value("seven_day").toObject().value("extra").toString(), QString("x"));
        const QJsonObject fiveHour = file.value("five_hour").toObject();
        // The key "old" is gone: a window named in the event is replaced whole, while other
        // windows and top-level keys stay as they were.
        QCOMPARE(fiveHour.keys(), (QStringList{"captured_at", "resets_at", "used_percentage"}));
        QCOMPARE(fiveHour.value("used_percentage").toDouble(), 42.0);
        // The capture time is the instant given to record, in seconds.
        QCOMPARE(fiveHour.value("captured_at").toDouble(), 1750000000.0);
        // The file is written as compact JSON on one line.
        QVERIFY(!test::readFile(limitsFilePath()).contains('\n'));
    }

    void recordWithoutEventLeavesTheFileAlone()
    {
        // The space and the final line break would be lost if the file were parsed and written
        // again, so equal bytes show that it was not rewritten.
        test::writeFile(limitsFilePath(), "{\"note\": 1}\n");
        ClaudeUsage::record(
            QString::fromUtf8(eventLine(R"({"unifiedWindows":{"opus":{"utilization":0.1,"resetsAt":1}}})")), now);
        QCOMPARE(test::readFile(limitsFilePath()), QByteArray("{\"note\": 1}\n"));
    }

    void recordCreatesFolderAndReplacesBrokenFile()
    {
        // Without its folder the file cannot be opened for writing, so record has to create the
        // folder first. This also clears copies set aside earlier, which the count at the end
        // relies on.
        QDir(QFileInfo(limitsFilePath()).absolutePath()).removeRecursively();
        const QString line = QString::fromUtf8(
            eventLine(R"({"rateLimitType":"seven_day","utilization":0.3,"resetsAt":1750300000})"));
        ClaudeUsage::record(line, now);
        QCOMPARE(limitsFile().keys(), QStringList{"seven_day"});

        // Valid JSON, but an array that windows cannot be merged into. The old content is kept
        // under another name and a new file is started.
        test::writeFile(limitsFilePath(), "[1]");
        ClaudeUsage::record(line, now);
        QCOMPARE(limitsFile().keys(), QStringList{"seven_day"});
        const QDir folder(QFileInfo(limitsFilePath()).absolutePath());
        // Exactly one copy: the first record call found no file and had nothing to set aside.
        QCOMPARE(folder.entryList({"claude-limits.json.unreadable-*"}).size(), 1);
    }

    void parseLimits_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("readings"); // -1: none
        QTest::newRow("both current") << QByteArray(
            R"({"five_hour":{"used_percentage":40,"resets_at":1750003600,"captured_at":1749999000},
                              "seven_day":{"used_percentage":10,"resets_at":1750300000,"captured_at":1749999000}})")
                                      << 2;
        // The five-hour entry has no capture time and still counts; just the expired one is
        // dropped.
        QTest::newRow("seven-day expired") << QByteArray(R"({"five_hour":{"used_percentage":40,"resets_at":1750003600},
                              "seven_day":{"used_percentage":10,"resets_at":1749000000}})")
                                           << 1;
        // The five-hour reset equals the current time, which already counts as expired.
        QTest::newRow("both expired") << QByteArray(R"({"five_hour":{"used_percentage":40,"resets_at":1750000000},
                              "seven_day":{"used_percentage":10,"resets_at":1}})")
                                      << 0;
        // A wrong type drops the reading but not the file, hence 0 and not -1.
        QTest::newRow("percent as text") << QByteArray(
            R"({"five_hour":{"used_percentage":"40","resets_at":1750003600}})")
                                         << 0;
        QTest::newRow("not an object") << QByteArray("[1]") << -1;
        QTest::newRow("not JSON") << QByteArray("{") << -1;
    }
    void parseLimits()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, readings);
        const auto limits = ClaudeUsage::parseLimits(file, now);
        QCOMPARE(limits ? int(limits->readings.size()) : -1, readings);
        if (limits && !limits->readings.empty())
            QCOMPARE(limits->readings.front().window, Window::fiveHour);
    }

    void readingFields()
    {
        // The windows stand in reverse order, and one has fractions and no capture time.
        const auto limits = ClaudeUsage::parseLimits(
            R"({"seven_day":{"used_percentage":10.5,"resets_at":1750300000.5},
                "five_hour":{"used_percentage":40,"resets_at":1750003600,"captured_at":1749999000}})",
            now);
        QVERIFY(limits);
        const Reading fiveHour = *limits->reading(Window::fiveHour);
        QCOMPARE(fiveHour.percent, 40.0);
        QCOMPARE(fiveHour.resetsAt, QDateTime::fromSecsSinceEpoch(1750003600, QTimeZone::utc()));
        QCOMPARE(fiveHour.capturedAt, QDateTime::fromSecsSinceEpoch(1749999000, QTimeZone::utc()));
        const Reading sevenDay = *limits->reading(Window::sevenDay);
        // A missing capture time becomes the distant past, so the reading looks old rather than
        // fresh.
        QCOMPARE(sevenDay.capturedAt, distantPast());
        // The half second survives: 1750300000.5 seconds are 1750300000500 milliseconds.
        QCOMPARE(sevenDay.resetsAt.toMSecsSinceEpoch(), 1750300000500LL);
    }

    void worstPrefersTheEarlierOnATie()
    {
        const QDateTime reset = now.addSecs(60);
        // Equal at 40 percent, the first in the list wins; at 41 the second does.
        Limits limits{{{Window::fiveHour, 40, reset, now}, {Window::sevenDay, 40, reset, now}}};
        QCOMPARE(limits.worst()->window, Window::fiveHour);
        limits.readings[1].percent = 41;
        QCOMPARE(limits.worst()->window, Window::sevenDay);
        QVERIFY(!Limits{}.worst());
    }

    void recordThenReadBack()
    {
        ClaudeUsage::record(
            QString::fromUtf8(eventLine(R"({"unifiedWindows":{"five_hour":{"utilization":0.25,"resetsAt":1750003600},
                                                                           "seven_day":{"utilization":0.5,"resetsAt":1750300000}}})")),
            now);
        // Both resets lie after the current time, so neither window is filtered out.
        const auto limits = readLimits(now);
        QVERIFY(limits);
        QCOMPARE(int(limits->readings.size()), 2);
        QCOMPARE(limits->reading(Window::sevenDay)->percent, 50.0);
        QCOMPARE(limits->reading(Window::sevenDay)->capturedAt, now);
        QVERIFY(limitsFilePath().endsWith("/Wibbelt/claude-limits.json"));
        QFile::remove(limitsFilePath());
        // A missing file gives no limits at all, unlike a file whose windows have all expired.
        QVERIFY(!readLimits(now));
    }
};

TAVRIN_TEST(ClaudeUsageTest)
#include "ClaudeUsageTest.moc"
