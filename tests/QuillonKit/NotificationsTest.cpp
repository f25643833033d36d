#include "QuillonKit/Wire/NotificationsResult.h"
#include "QuillonKit/Wire/TesterPointsResult.h"
#include "tests/QuillonKit/RecordDecodes.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class NotificationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theListAsksForItsLimitAndReadState_data()
    {
        QTest::addColumn<bool>("unreadOnly");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("all") << false << QByteArray("/v1/testers/me/notifications?limit=50&unread_only=false");
        QTest::newRow("unread") << true << QByteArray("/v1/testers/me/notifications?limit=50&unread_only=true");
    }
    void theListAsksForItsLimitAndReadState()
    {
        QFETCH(bool, unreadOnly);
        QFETCH(QByteArray, path);
        ServiceKit kit;
        kit.service.answer(notificationsPath, {answered(R"({"unreadCount":1,"notifications":[
            {"id":"n1","type":"bug","title":"Fixed","isRead":false,"data":{"screen":"Cart","count":3}},
            {"id":"n2","type":"info","title":"Hello","isRead":true,"body":"b"}]})")});
        const NotificationsResult result = kit.kit.onKit(
            [k = kit.kit.kit, unreadOnly]() -> QCoro::Task<NotificationsResult> {
                auto call = k->account().getMyNotifications(50, unreadOnly);
                co_return co_await call;
            });
        QCOMPARE(kit.service.requestsTo(notificationsPath).at(0).path, path);
        QCOMPARE(result.unreadCount, 1);
        QCOMPARE(result.notifications.size(), std::size_t(2));
        QCOMPARE(result.notifications.at(0).dataString(u"screen"_qs), std::optional<QString>(u"Cart"_qs));
        QCOMPARE(result.notifications.at(0).dataString(u"count"_qs), std::nullopt);
        QCOMPARE(result.notifications.at(0).dataString(u"missing"_qs), std::nullopt);
        QCOMPARE(result.notifications.at(1).dataString(u"screen"_qs), std::nullopt);
        QCOMPARE(result.notifications.at(1).body, std::optional<QString>(u"b"_qs));
        QCOMPARE(result.notifications.at(0).body, std::nullopt);
    }

    void answersDecodeWithTheirRequiredKeys_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("read state null")
            << u"list"_qs
            << QByteArray(R"({"unreadCount":0,"notifications":[{"id":"n","type":"t","title":"x","isRead":null}]})")
            << false;
        QTest::newRow("bare notification")
            << u"list"_qs
            << QByteArray(R"({"unreadCount":0,"notifications":[{"id":"n","type":"t","title":"x","isRead":true}]})")
            << true;
        QTest::newRow("points only") << u"points"_qs << QByteArray(R"({"total_points":12})") << true;
        QTest::newRow("points without total") << u"points"_qs << QByteArray(R"({"rank":2})") << false;
    }
    void answersDecodeWithTheirRequiredKeys()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(record == u"list" ? kittest::decodes<NotificationsResult>(json)
                                   : kittest::decodes<TesterPointsResult>(json),
                 decodes);
    }

    void markingSendsTheIdOrNothingAndReadsABareCount()
    {
        ServiceKit kit;
        kit.service.answer(readPath, {answered("3"), answered("{}")});
        auto mark = [&kit](std::optional<QString> id) {
            return kit.kit.onKit([k = kit.kit.kit, id]() -> QCoro::Task<qint64> {
                auto call = k->account().markNotificationsRead(id);
                co_return co_await call;
            });
        };
        QCOMPARE(mark(u"n1"_qs), 3);
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, mark(std::nullopt));
        const auto sent = kit.service.requestsTo(readPath);
        QCOMPARE(sentBody(sent.at(0)), (QJsonObject{{u"id"_qs, u"n1"_qs}}));
        QCOMPARE(sentBody(sent.at(1)), QJsonObject());
    }

    void aDeviceWithOnlyItsTokenAndTypeSendsJustThose()
    {
        ServiceKit kit;
        kit.service.answer("/v1/testers/me/devices",
                           {answered(R"({"id":"d1","deviceToken":"tk","deviceType":"linux"})")});
        const RegisterDeviceResponse answer = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<RegisterDeviceResponse> {
            auto call = k->account().registerDevice(u"tk"_qs, u"linux"_qs, std::nullopt, std::nullopt, std::nullopt);
            co_return co_await call;
        });
        QCOMPARE(answer.id, u"d1"_qs);
        QCOMPARE(sentBody(kit.service.requestsTo("/v1/testers/me/devices").at(0)),
                 (QJsonObject{{u"device_token"_qs, u"tk"_qs}, {u"device_type"_qs, u"linux"_qs}}));
    }
};

TAVRIN_TEST(NotificationsTest)
#include "NotificationsTest.moc"
