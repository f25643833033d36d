#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/IntegrityHelper.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QCryptographicHash>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

QString sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class MetricsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countersCondense_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("taps");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("rate");
        QTest::newRow("150 s, 7 taps") << qint64(150) << qint64(7) << qint64(2) << 3.5;
        QTest::newRow("10 taps over 3 minutes") << qint64(180) << qint64(10) << qint64(3) << 3.33;
        QTest::newRow("2 taps over 3 minutes") << qint64(199) << qint64(2) << qint64(3) << 0.67;
        QTest::newRow("half rounds away from zero") << qint64(480) << qint64(1) << qint64(8) << 0.13;
        QTest::newRow("59 s") << qint64(59) << qint64(40) << qint64(0) << 0.0;
        QTest::newRow("exactly 60 s") << qint64(60) << qint64(1) << qint64(1) << 1.0;
        QTest::newRow("119 s") << qint64(119) << qint64(3) << qint64(1) << 3.0;
    }
    void countersCondense()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, taps);
        QFETCH(qint64, minutes);
        QFETCH(double, rate);
        RawMetrics raw;
        raw.foregroundSeconds = seconds;
        raw.taps = taps;
        const SessionMetrics metrics = raw.aggregate();
        QCOMPARE(metrics.activeMinutes, minutes);
        QCOMPARE(metrics.avgTapsPerMinute, rate);
    }

    void otherCountersCondense()
    {
        RawMetrics raw;
        raw.screenNames = {"home", "settings", "home"};
        raw.feedbackCount = 2;
        raw.feedbackLengthTotal = 25;
        raw.totalSessions = 3;
        raw.crashes = 1;
        QCOMPARE(raw.aggregate().uniqueScreens, qint64(2));
        QCOMPARE(raw.aggregate().avgFeedbackLength, qint64(12));
        QCOMPARE(raw.aggregate().totalSessions, qint64(3));
        raw.feedbackCount = 0;
        QCOMPARE(raw.aggregate().avgFeedbackLength, qint64(0));
        QCOMPARE(RawMetrics().aggregate(), SessionMetrics());
    }

    void rawCountersRoundTripWithEveryKeyRequired()
    {
        RawMetrics raw;
        raw.taps = 4;
        raw.screenNames = {"a"};
        QCOMPARE(RawMetrics::fromJson(raw.toJson()), raw);
        QCOMPARE(raw.toJson().size(), 11);
        QJsonObject missing = raw.toJson();
        missing.remove("tasksStarted");
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, RawMetrics::fromJson(missing));
    }

    void fractionalValueRendersAsTheServiceDoes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative whole") << -2.0 << "-2.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("two decimals") << 3.33 << "3.33";
        QTest::newRow("one decimal") << 0.5 << "0.5";
        QTest::newRow("shortest") << 2.35 << "2.35";
        QTest::newRow("large whole") << 1e15 << "1000000000000000.0";
        QTest::newRow("huge") << 1e21 << "1e+21";
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
        QTest::newRow("not a number") << std::nan("") << "NaN";
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    }
    void fractionalValueRendersAsTheServiceDoes()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(integrity::dartDoubleString(value), text);
    }

    void hashCoversTheSortedCanonicalText()
    {
        RawMetrics raw;
        raw.totalSessions = 2;
        raw.foregroundSeconds = 150;
        raw.taps = 7;
        raw.screenNames = {"home", "list"};
        raw.totalScreenViews = 9;
        raw.feedbackCount = 1;
        raw.feedbackLengthTotal = 17;
        const SessionMetrics metrics = raw.aggregate();
        const QString text = "activeMinutes:2|avgFeedbackLength:17|avgTapsPerMinute:3.5|crashes:0|deviceId:dev|id"
                             "|errors:0|feedbackCount:1|periodEnd:2026-12-08T09:05:03.042Z|periodStart:"
                             "2026-12-01T09:05:03.042Z|tasksCompleted:0|tasksStarted:0|testerId:t:1|2|"
                             "totalScreenViews:9|totalSessions:2|uniqueScreens:2";
        const QString hash = integrity::generateHash(metrics, "2026-12-01T09:05:03.042Z", "2026-12-08T09:05:03.042Z",
                                                     "t:1|2", "dev|id");
        QCOMPARE(integrity::canonicalText(metrics, "2026-12-01T09:05:03.042Z", "2026-12-08T09:05:03.042Z", "t:1|2",
                                          "dev|id"),
                 text);
        QCOMPARE(hash, sha256(text));
        QCOMPARE(hash.size(), 64);
    }

    void freshRecordHashesTheZeroText()
    {
        const QString text = "activeMinutes:0|avgFeedbackLength:0|avgTapsPerMinute:0.0|crashes:0|deviceId:d|errors:0|"
                             "feedbackCount:0|periodEnd:e|periodStart:s|tasksCompleted:0|tasksStarted:0|testerId:t|"
                             "totalScreenViews:0|totalSessions:0|uniqueScreens:0";
        QCOMPARE(integrity::generateHash(RawMetrics().aggregate(), "s", "e", "t", "d"), sha256(text));
    }

    void everyValueChangesTheHash()
    {
        SessionMetrics metrics;
        const QString base = integrity::generateHash(metrics, "s", "e", "t", "d");
        QVERIFY(integrity::generateHash(metrics, "s", "e", "t", "d2") != base);
        QVERIFY(integrity::generateHash(metrics, "s", "e2", "t", "d") != base);
        metrics.errors = 1;
        QVERIFY(integrity::generateHash(metrics, "s", "e", "t", "d") != base);
    }

    void millisecondTimes()
    {
        const QDateTime time(QDate(2026, 12, 8), QTime(9, 5, 3, 42), Qt::UTC);
        QCOMPARE(integrity::formatMillis(time), QString("2026-12-08T09:05:03.042Z"));
        QCOMPARE(integrity::parseMillis("2026-12-08T09:05:03.042Z"), std::optional(time));
        QVERIFY(!integrity::parseMillis("2026-12-08T09:05:03Z"));
        QVERIFY(!integrity::parseMillis("2026-13-08T09:05:03.042Z"));
        QVERIFY(!integrity::parseMillis("2026-12-08T09:05:03.042+01:00"));
    }
};

TAVRIN_TEST(MetricsTest)
#include "MetricsTest.moc"
