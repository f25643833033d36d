#include "QuillonKit/Money/MoneyFields.h"
#include "QuillonKit/Money/QVNMoney.h"
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

QVNMoney readMoney(const QByteArray& json)
{
    return QVNMoney::fromAnswer(json);
}

} // namespace

class MoneyOverviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEmptyOverviewHasEveryDefault()
    {
        const QVNMoney money = readMoney("{}");
        QCOMPARE(money.mode, u"play"_qs);
        QVERIFY(money.isPlayMoney());
        QCOMPARE(money.rates.rateCentsPerMinute, 30);
        QCOMPARE(money.rates.minimumCents, 500);
        QCOMPARE(money.rates.bugEasyCents, 200);
        QCOMPARE(money.rates.bugMediumCents, 400);
        QCOMPARE(money.rates.bugHardCents, 800);
        QCOMPARE(money.rates.reproductionCents, 50);
        QCOMPARE(money.rates.retestPerFixCents, 300);
        QCOMPARE(money.rates.retestRoundMinimumCents, 500);
        QCOMPARE(money.totals.totalCents, 0);
        QCOMPARE(money.testerCount, 1);
        QCOMPARE(money.appCount, 0);
        QVERIFY(money.entries.empty());
    }

    void integersAreReadForgivingly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("value");
        QTest::newRow("integer") << QByteArray("1999") << qint64(1999);
        QTest::newRow("fraction cut") << QByteArray("1999.9") << qint64(1999);
        QTest::newRow("negative fraction cut") << QByteArray("-5.7") << qint64(-5);
        QTest::newRow("text") << QByteArray("\"1999\"") << qint64(-1);
        QTest::newRow("null") << QByteArray("null") << qint64(-1);
        QTest::newRow("boolean") << QByteArray("true") << qint64(-1);
        QTest::newRow("too large") << QByteArray("1e30") << qint64(-1);
    }
    void integersAreReadForgivingly()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, value);
        QCOMPARE(moneyFields::integerOr(QJsonDocument::fromJson("[" + json + "]").array().at(0), -1), value);
    }

    void nestedRatesAndPersonFallBackOneByOne()
    {
        const QVNMoney money = readMoney(
            R"({"rates":{"bug_bonus_cents":{"hard":1000}},"person":{"tester_count":null,"apps":[1,"x",{}]}})");
        QCOMPARE(money.rates.bugHardCents, 1000);
        QCOMPARE(money.rates.bugEasyCents, 200);
        QCOMPARE(money.rates.rateCentsPerMinute, 30);
        QCOMPARE(money.testerCount, 1);
        QCOMPARE(money.appCount, 3);
    }

    void bookingLinesReadWithTheirDefaults()
    {
        const QVNMoney money = readMoney(
            R"({"entries":[{},{"id":42,"kind":"bug_bonus","amount_cents":"7","review_due":"2025-03-05"},
                                {"id":"b","review_due":"05.03.2025","created_at":"2025-03-05T10:15:30.250Z"}]})");
        QCOMPARE(money.entries.size(), std::size_t(3));
        const QVNMoneyEntry& empty = money.entries.at(0);
        QCOMPARE(empty.id, u"0"_qs);
        QCOMPARE(empty.kind, u"time"_qs);
        QCOMPARE(empty.status, u"approved"_qs);
        QCOMPARE(empty.amountCents, 0);
        QCOMPARE(empty.mode, u"play"_qs);
        QCOMPARE(empty.projectName, std::nullopt);
        QCOMPARE(money.entries.at(1).id, u"42"_qs);
        QCOMPARE(money.entries.at(1).amountCents, 0);
        QCOMPARE(money.entries.at(1).reviewDue,
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 5), QTime(0, 0), Qt::UTC)));
        QCOMPARE(money.entries.at(2).reviewDue, std::nullopt);
        QCOMPARE(money.entries.at(2).createdAt,
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 5), QTime(10, 15, 30, 250), Qt::UTC)));
        QVERIFY(readMoney(R"({"entries":[{}, 5]})").entries.empty());
    }

    void datesOfTheThreeFormsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("fraction") << u"2025-03-05T10:15:30.250Z"_qs << true;
        QTest::newRow("offset") << u"2025-03-05T10:15:30+01:00"_qs << true;
        QTest::newRow("date") << u"2025-03-05"_qs << true;
        QTest::newRow("no zone") << u"2025-03-05T10:15:30"_qs << false;
        QTest::newRow("german") << u"05.03.2025"_qs << false;
        QTest::newRow("impossible day") << u"2025-02-30"_qs << false;
    }
    void datesOfTheThreeFormsOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QCOMPARE(moneyFields::parseDate(text).has_value(), read);
    }

    void theMoneyModeFollowsTheLastSuccessfulRead()
    {
        ServiceKit kit;
        kit.service.answer("/v1/testers/me/compensation",
                           {answered(R"({"mode":"real"})"), StubReply{500, "down", {}, 0}, answered("[1]")});
        auto money = [&kit] {
            return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<QVNMoney> {
                auto call = k->account().getMyMoney();
                co_return co_await call;
            });
        };
        auto mode = [&kit] {
            return kit.kit.onKit(
                [k = kit.kit.kit]() -> QCoro::Task<std::optional<QString>> { co_return k->account().moneyMode(); });
        };
        QCOMPARE(mode(), std::nullopt);
        QVERIFY(!money().isPlayMoney());
        QVERIFY_THROWS_EXCEPTION(QuillonKitError, money());
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, money());
        QCOMPARE(mode(), std::optional<QString>(u"real"_qs));
    }
};

TAVRIN_TEST(MoneyOverviewTest)
#include "MoneyOverviewTest.moc"
