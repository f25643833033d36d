/*
 * Feeds pairs of a distance in seconds and an expected phrase to relativeDate::named and compares
 * the text. Each row of the data slot runs the test slot once against one fixed moment, so the
 * outcome does not depend on the clock.
 */
#include "common/RelativeDate.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class RelativeDateTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void named_data()
    {
        QTest::addColumn<qint64>("secondsBefore");
        QTest::addColumn<QString>("text");
        QTest::newRow("same moment") << qint64(0) << QStringLiteral("now");
        QTest::newRow("one second") << qint64(1) << QStringLiteral("1 second ago");
        // 3599 seconds is one short of an hour: the count is cut down, not rounded up to the next
        // unit.
        QTest::newRow("59 minutes") << qint64(59 * 60 + 59) << QStringLiteral("59 minutes ago");
        QTest::newRow("one hour") << qint64(3600) << QStringLiteral("1 hour ago");
        QTest::newRow("23 hours") << qint64(23 * 3600 + 3599) << QStringLiteral("23 hours ago");
        QTest::newRow("one day") << qint64(86400) << QStringLiteral("yesterday");
        QTest::newRow("six days") << qint64(6 * 86400) << QStringLiteral("6 days ago");
        QTest::newRow("one week") << qint64(7 * 86400) << QStringLiteral("last week");
        QTest::newRow("three weeks") << qint64(21 * 86400) << QStringLiteral("3 weeks ago");
        QTest::newRow("two months") << qint64(61 * 86400) << QStringLiteral("2 months ago");
        QTest::newRow("two years") << qint64(800 * 86400) << QStringLiteral("2 years ago");
        // Negative distances lie ahead of now: -86400 becomes addSecs(86400) in the test, a date
        // one day later.
        QTest::newRow("a day ahead") << qint64(-86400) << QStringLiteral("tomorrow");
        QTest::newRow("two hours ahead") << qint64(-7200) << QStringLiteral("in 2 hours");
    }

    void named()
    {
        QFETCH(qint64, secondsBefore);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1765000000, Qt::UTC);
        QTEST(relativeDate::named(now.addSecs(-secondsBefore), now), "text");
    }
};

TAVRIN_TEST(RelativeDateTest)
#include "RelativeDateTest.moc"
