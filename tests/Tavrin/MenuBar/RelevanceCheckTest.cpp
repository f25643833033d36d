/*
 * Checks two halves of the relevance question: when a project is due to be asked about, and how
 * the model's free-text answer is read. The first half works from the age of the last verdict or,
 * without one, the age of the last score, at a fixed time. The second looks for a JSON object in
 * the answer and turns it into a status and a reason, or reports the answer as unreadable.
 */
#include "Tavrin/MenuBar/RelevanceCheck.h"
#include "common/Dates.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Status = RelevanceVerdict::Status;

namespace {

// Ages are counted back from this time, so the rows on an exact boundary do not depend on the
// system clock.
const QDateTime checkNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
constexpr qint64 day = 86'400;

// Only the date matters to the check under test here; the other values are the same in each row.
std::optional<RelevanceVerdict> verdictCheckedAt(const QString& checkedAt)
{
    return RelevanceVerdict{Status::Current, QStringLiteral("still wanted"), RelevanceVerdict::Source::User, checkedAt};
}

// A negative number gives a time after checkNow, which the row with a future verdict uses.
QString secondsAgo(qint64 seconds)
{
    return dates::toIso8601(checkNow.addSecs(-seconds));
}

} // namespace

class RelevanceCheckTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whetherToAsk_data()
    {
        QTest::addColumn<QString>("checkedAt"); // empty: no verdict
        QTest::addColumn<qint64>("scoredAgo"); // negative: never scored
        QTest::addColumn<bool>("asks");
        // A verdict outranks the score: ten days is recent enough, however old the score is.
        QTest::newRow("recent verdict, old score") << secondsAgo(10 * day) << 200 * day << false;
        QTest::newRow("verdict 31 days old") << secondsAgo(31 * day) << 200 * day << true;
        // 2,592,000 s is 30 × 86,400. A verdict of exactly that age is already due.
        QTest::newRow("verdict exactly 30 days old") << secondsAgo(2'592'000) << 91 * day << true;
        // 7,776,000 s is 90 × 86,400. Unlike the verdict's limit, this one is exclusive: it takes
        // one second more to ask.
        QTest::newRow("no verdict, scored exactly 90 days ago") << QString() << qint64(7'776'000) << false;
        QTest::newRow("no verdict, scored a second earlier") << QString() << qint64(7'776'001) << true;
        QTest::newRow("never scored") << QString() << qint64(-1) << false;
        QTest::newRow("verdict date without time") << QStringLiteral("2026-01-01") << 100 * day << true;
        // The date is only two days back, yet the project is asked about: a time with fractional
        // seconds does not count as a recent verdict. The next row gives the same moment, less the
        // fraction, with an offset, and that one counts.
        QTest::newRow("verdict with fractional seconds")
            << QStringLiteral("2026-05-30T12:00:00.5Z") << 100 * day << true;
        QTest::newRow("verdict with an offset") << QStringLiteral("2026-05-30T14:00:00+02:00") << 100 * day << false;
        // A date ahead of the clock counts as recent.
        QTest::newRow("verdict in the future") << secondsAgo(-5 * day) << 200 * day << false;
    }
    void whetherToAsk()
    {
        QFETCH(QString, checkedAt);
        QFETCH(qint64, scoredAgo);
        QFETCH(bool, asks);
        // The rows hold plain values; here the empty text and the negative age become the absent
        // optionals they stand for.
        const auto verdict = checkedAt.isEmpty() ? std::nullopt : verdictCheckedAt(checkedAt);
        const auto scoredAt = scoredAgo < 0 ? std::nullopt : std::optional(checkNow.addSecs(-scoredAgo));
        QCOMPARE(relevanceCheck::needsRelevanceCheck(verdict, scoredAt, checkNow), asks);
    }

    void readingTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        // Text before and after the braces is ignored. The status is trimmed and compared without
        // regard to case, and the reason loses its trailing line break.
        QTest::newRow("prose around the object")
            << QStringLiteral("Sure.\n{\"status\": \"  OBSOLETE \", \"reason\": \"Replaced by tools.\\n\"}\nDone.")
            << true << int(Status::Obsolete) << QStringLiteral("Replaced by tools.");
        QTest::newRow("Current in any case") << QStringLiteral(R"({"status":"Current","reason":"x"})") << true
                                             << int(Status::Current) << QStringLiteral("x");
        QTest::newRow("Aging") << QStringLiteral(R"({"status":"Aging"})") << true << int(Status::Aging) << QString();
        // A word outside the known ones still gives a verdict, Aging; only a status that is
        // missing or not text makes the object unreadable.
        QTest::newRow("unknown word") << QStringLiteral(R"({"status":"dormant","reason":"  y  "})") << true
                                      << int(Status::Aging) << QStringLiteral("y");
        // A null reason reads like a missing one, as empty text. A number, further down, makes the
        // whole object unreadable.
        QTest::newRow("null reason") << QStringLiteral(R"({"status":"current","reason":null})") << true
                                     << int(Status::Current) << QString();
        QTest::newRow("fenced") << QStringLiteral("```json\n{\"status\":\"obsolete\"}\n```") << true
                                << int(Status::Obsolete) << QString();
        QTest::newRow("no status") << QStringLiteral(R"({"reason":"r"})") << false << 0 << QString();
        QTest::newRow("numeric status") << QStringLiteral(R"({"status":3})") << false << 0 << QString();
        // The first object fails on its numeric status, and the search goes on to the next one.
        QTest::newRow("second object decodes")
            << QStringLiteral(R"({"status":3} then {"status":"current","reason":"ok"})") << true << int(Status::Current)
            << QStringLiteral("ok");
        QTest::newRow("reason of the wrong type")
            << QStringLiteral(R"({"status":"current","reason":5})") << false << 0 << QString();
        QTest::newRow("empty answer") << QString() << false << 0 << QString();
        QTest::newRow("prose only") << QStringLiteral("I cannot tell.") << false << 0 << QString();
    }
    void readingTheAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, readable);
        QFETCH(int, status);
        QFETCH(QString, reason);
        const auto parsed = relevanceCheck::parseRelevanceVerdict(answer);
        QCOMPARE(parsed.has_value(), readable);
        // Unreadable rows carry filler in the status and reason columns, and the empty optional
        // must not be dereferenced. The extra parentheses below keep the macro from splitting the
        // braces at their comma.
        if (readable)
            QCOMPARE(*parsed, (relevanceCheck::ParsedVerdict{Status(status), reason}));
    }
};

TAVRIN_TEST(RelevanceCheckTest)
#include "RelevanceCheckTest.moc"
