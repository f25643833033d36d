/*
 * Checks how limit readings are taken from Codex logs, first from one line and then from a folder
 * of files. Lines are put together as JSON text, window by window, and judged against the fixed
 * instant codexNow, so results do not depend on the day of the run. In the folder tests files get
 * a chosen age, since the search goes by modification time. Different percentages mark the lines,
 * so a result tells which line it came from.
 */
#include "Tavrin/Usage/CodexLimits.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

// This is 15:06:40 UTC on June 15, 2025, so the stamp lies 999.75 seconds earlier; the fraction
// matters in the tables below.
const QDateTime codexNow = QDateTime::fromSecsSinceEpoch(1750000000, QTimeZone::utc());
const QString codexStamp = QStringLiteral("2025-06-15T14:50:00.250Z"); // 1,000 s before codexNow (+0.25 s)

// The limits go in as raw text, so a test can pass something that is no object. An empty stamp
// leaves out the timestamp member.
QByteArray codexLine(const QByteArray& limits, const QString& stamp = codexStamp)
{
    const QByteArray time = stamp.isEmpty() ? QByteArray() : "\"timestamp\":\"" + stamp.toUtf8() + "\",";
    return "{" + time + "\"type\":\"event_msg\",\"payload\":{\"type\":\"token_count\",\"rate_limits\":" + limits + "}}";
}

// Without minutes the length is left out, and the parser has to go by the member's name.
QByteArray codexWindow(double percent, qint64 resetsAt, std::optional<double> minutes)
{
    QByteArray text = "{\"used_percent\":" + QByteArray::number(percent)
        + ",\"resets_at\":" + QByteArray::number(resetsAt);
    if (minutes)
        text += ",\"window_minutes\":" + QByteArray::number(*minutes);
    return text + "}";
}

// Writes `lines` as a log at `path` below `root`, changed `age` seconds before codexNow.
void writeAgedCodexLog(const QString& root, const QString& path, const QByteArrayList& lines, qint64 age)
{
    const QString file = root + QLatin1Char('/') + path;
    test::writeFile(file, lines.join('\n') + '\n');
    // Writing sets the modification time from the real clock, so the age is set afterwards.
    // setFileTime needs an open file, and ReadWrite opens it without cutting off its content.
    QFile handle(file);
    QVERIFY(handle.open(QIODevice::ReadWrite));
    QVERIFY(handle.setFileTime(codexNow.addSecs(-age), QFileDevice::FileModificationTime));
}

using WindowList = QList<QPair<QString, double>>;

// The order of the readings is kept. Missing limits come out as an empty list, so tests that need
// to see nullopt compare the result itself.
WindowList windowsOf(const std::optional<Limits>& limits)
{
    WindowList windows;
    if (limits) {
        for (const Reading& reading : limits->readings)
            windows.append({enumToString(reading.window), reading.percent});
    }
    return windows;
}

} // namespace

class CodexLimitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseCodexLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<WindowList>("expected");
        // An hour after codexNow, so a window with this reset is live.
        const qint64 later = 1750003600;
        const qint64 week = 7 * 24 * 60;
        QTest::newRow("windows by length") << codexLine("{\"primary\":" + codexWindow(12, later, 300)
                                                        + ",\"secondary\":" + codexWindow(40, later, week) + "}")
                                           << WindowList{{"five_hour", 12}, {"seven_day", 40}};
        QTest::newRow("swapped members follow their length") << codexLine(
            "{\"primary\":" + codexWindow(40, later, week) + ",\"secondary\":" + codexWindow(12, later, 300) + "}")
                                                             << WindowList{{"seven_day", 40}, {"five_hour", 12}};
        // Together with the next row this sets the bound: 300.5 minutes still count as five hours,
        // 301 no longer do.
        QTest::newRow("301 minutes is the weekly window")
            << codexLine("{\"primary\":" + codexWindow(5, later, 301) + "}") << WindowList{{"seven_day", 5}};
        QTest::newRow("part of a minute past five hours is still five hours")
            << codexLine("{\"primary\":" + codexWindow(5, later, 300.5) + "}") << WindowList{{"five_hour", 5}};
        QTest::newRow("without lengths the names decide") << codexLine(
            "{\"primary\":" + codexWindow(1, later, {}) + ",\"secondary\":" + codexWindow(2, later, {}) + "}")
                                                          << WindowList{{"five_hour", 1}, {"seven_day", 2}};
        // The stamp plus 3,600 seconds lies 2,600.25 seconds after codexNow, so the window is
        // live.
        QTest::newRow("reset in seconds from the stamp")
            << codexLine(R"({"primary":{"used_percent":7,"resets_in_seconds":3600}})") << WindowList{{"five_hour", 7}};
        // The stamp plus 999.75 seconds is exactly codexNow, and a reset at that instant counts as
        // past. The other window ends 4,000.25 seconds after codexNow and stays, so one dropped
        // window does not cost the whole line.
        QTest::newRow("reset reached now is dropped") << codexLine(
            R"({"primary":{"used_percent":7,"resets_in_seconds":999.75},"secondary":{"used_percent":9,"resets_in_seconds":5000}})")
                                                      << WindowList{{"seven_day", 9}};
        // One second before codexNow.
        QTest::newRow("expired resets_at")
            << codexLine("{\"primary\":" + codexWindow(3, 1749999999, 300) + "}") << WindowList{};
        QTest::newRow("percentage not a number")
            << codexLine(R"({"primary":{"used_percent":"7","resets_at":1750003600}})") << WindowList{};
        QTest::newRow("no reset time") << codexLine(R"({"primary":{"used_percent":7}})") << WindowList{};
        QTest::newRow("rate_limits not an object") << codexLine("3") << WindowList{};
        QTest::newRow("key only in text")
            << QByteArray("{\"payload\":{\"text\":\"\\\"rate_limits\\\"\"}}") << WindowList{};
        QTest::newRow("not JSON") << QByteArray("\"rate_limits\" {") << WindowList{};
        QTest::newRow("no key at all") << QByteArray(R"({"payload":{}})") << WindowList{};
    }

    void parseCodexLine()
    {
        QFETCH(QByteArray, line);
        // The alias is needed in this macro: the comma inside QPair<QString, double> would split
        // its arguments.
        QFETCH(WindowList, expected);
        QCOMPARE(windowsOf(ClaudeUsage::parseCodexLine(QString::fromUtf8(line), codexNow)), expected);
    }

    void captureTimeIsTheStampOrTheDistantPast_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QDateTime>("capturedAt");
        QTest::newRow("fraction") << codexStamp << codexNow.addMSecs(-999750);
        QTest::newRow("whole seconds") << QStringLiteral("2025-06-15T14:50:00Z") << codexNow.addSecs(-1000);
        // A line without a readable time keeps its reading, which then counts as captured in the
        // distant past.
        QTest::newRow("missing") << QString() << distantPast();
        QTest::newRow("unparsable") << QStringLiteral("yesterday") << distantPast();
    }

    void captureTimeIsTheStampOrTheDistantPast()
    {
        QFETCH(QString, stamp);
        QFETCH(QDateTime, capturedAt);
        // The reset is given as an absolute time, so it comes out the same in rows where the stamp
        // is missing.
        const auto limits = ClaudeUsage::parseCodexLine(
            QString::fromUtf8(codexLine("{\"primary\":" + codexWindow(1, 1750003600, 300) + "}", stamp)), codexNow);
        QVERIFY(limits);
        QCOMPARE(limits->readings.front().capturedAt, capturedAt);
        QCOMPARE(limits->readings.front().resetsAt, QDateTime::fromSecsSinceEpoch(1750003600, QTimeZone::utc()));
    }

    void readCodexLimitsTakesTheNewestLiveLine()
    {
        QTemporaryDir root;
        const QByteArray live = codexLine("{\"primary\":" + codexWindow(30, 1750003600, 300) + "}");
        const QByteArray older = codexLine("{\"primary\":" + codexWindow(20, 1750003600, 300) + "}");
        const QByteArray expired = codexLine("{\"primary\":" + codexWindow(99, 1749990000, 300) + "}");
        // The newest file's last limits line has expired: its earlier line is taken.
        writeAgedCodexLog(root.path(), "2025/06/15/new.jsonl", {older, live, expired, R"({"type":"other"})"}, 60);
        writeAgedCodexLog(root.path(), "2025/06/14/old.jsonl", {older}, 3600);
        // 30 comes from the middle of the newer file: the line of another type and the expired one
        // after it are passed over, and the 20 before it is not reached.
        QCOMPARE(windowsOf(readCodexLimits(root.path(), codexNow)), (WindowList{{"five_hour", 30}}));

        // Nothing live in the newest file: the search goes on to the older one.
        writeAgedCodexLog(root.path(), "2025/06/15/new.jsonl", {expired, "not json"}, 60);
        // The newer file now has no live line, so 20 can come only from old.jsonl.
        QCOMPARE(windowsOf(readCodexLimits(root.path(), codexNow)), (WindowList{{"five_hour", 20}}));
    }

    void readCodexLimitsSkipsOldOtherAndFarBackData()
    {
        QTemporaryDir root;
        const QByteArray live = codexLine("{\"primary\":" + codexWindow(30, 1750003600, 300) + "}");
        // Each of the three files here holds a live line, so nullopt shows that all are skipped:
        // one is a second over seven days old, one has the wrong ending, and in one the line lies
        // too far back.
        writeAgedCodexLog(root.path(), "week-old.jsonl", {live}, 7 * 24 * 3600 + 1);
        writeAgedCodexLog(root.path(), "notes.json", {live}, 10);
        // The only limits line lies more than 512,000 bytes before the end.
        const QByteArray filler = "{\"type\":\"filler\",\"text\":\"" + QByteArray(1000, 'x') + "\"}";
        QByteArrayList lines{live};
        // A filler line is 1,027 bytes and a line break, so 520 of them come to 534,560 bytes and
        // push the first line out of the last 512,000.
        for (int i = 0; i < 520; ++i)
            lines.append(filler);
        writeAgedCodexLog(root.path(), "long.jsonl", lines, 10);
        QCOMPARE(readCodexLimits(root.path(), codexNow), std::nullopt);
        QCOMPARE(readCodexLimits(root.path() + "/missing", codexNow), std::nullopt);
    }

    void readCodexLimitsTriesOnlyTheTwentyNewestFiles()
    {
        QTemporaryDir root;
        const QByteArray live = codexLine("{\"primary\":" + codexWindow(30, 1750003600, 300) + "}");
        // Twenty files aged 10 to 29 seconds, none with limits, use up the number of files tried
        // before the one aged 100 seconds is reached.
        for (int i = 0; i < 20; ++i)
            writeAgedCodexLog(root.path(), QStringLiteral("quiet-%1.jsonl").arg(i), {R"({"type":"other"})"}, 10 + i);
        writeAgedCodexLog(root.path(), "twenty-first.jsonl", {live}, 100);
        QCOMPARE(readCodexLimits(root.path(), codexNow), std::nullopt);
        // At 5 seconds the same file is the newest and is tried first, so only its place in the
        // order had kept it out.
        writeAgedCodexLog(root.path(), "twenty-first.jsonl", {live}, 5);
        QCOMPARE(windowsOf(readCodexLimits(root.path(), codexNow)), (WindowList{{"five_hour", 30}}));
    }
};

TAVRIN_TEST(CodexLimitsTest)
#include "CodexLimitsTest.moc"
