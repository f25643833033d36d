#include "QuillonKit/Reports/NetworkCaptureService.h"
#include "common/Json.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;

class NetworkCaptureTest : public QObject {
    Q_OBJECT
    std::unique_ptr<NetworkCaptureService> m_service;

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<NetworkCaptureService>(
            100, [] { return QDateTime(QDate(2026, 12, 15), QTime(17, 25, 48, 900), Qt::UTC); });
    }

    void nothingIsRecordedUntilSwitchedOn()
    {
        QVERIFY(!m_service->record("GET", "https://a.example/x", 200, 5));
        QCOMPARE(m_service->count(), 0);
        m_service->enable();
        QVERIFY(m_service->record("GET", "https://a.example/x", 200, 5));
        QCOMPARE(m_service->snapshot().at(0),
                 (NetworkCaptureEntry{"GET", "https://a.example/x", 200, 5, "2026-12-15T17:25:48Z"}));
        m_service->disable();
        QVERIFY(!m_service->record("GET", "https://a.example/y", 200, 5));
        QCOMPARE(m_service->count(), 1);
    }

    void theKitsCaptureReadsTheKitsClock()
    {
        kittest::KitFixture kit(std::make_shared<kittest::ScriptedTransport>());
        kit.config.syncSessions = false;
        kit.start();
        kit.advance(90);
        const auto entries = kit.onKit([k = kit.kit]() -> QCoro::Task<std::vector<NetworkCaptureEntry>> {
            k->reports().networkCapture().enable();
            k->reports().recordNetworkRequest(u"GET"_qs, u"https://a.example/x"_qs, 200, 5);
            co_return k->reports().networkCapture().snapshot();
        });
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries.at(0).timestamp, u"2026-03-02T09:01:30Z"_qs);
    }

    void keepsTheNewestHundred()
    {
        m_service->enable();
        for (int i = 1; i <= 101; ++i)
            m_service->record("GET", QString("https://a.example/%1").arg(i), 200, i);
        const auto entries = m_service->snapshot();
        QCOMPARE(entries.size(), size_t(100));
        QCOMPARE(entries.front().durationMs, qint64(2));
        QCOMPARE(entries.back().durationMs, qint64(101));
    }

    void ignoredHostsMatchWholeNamesInAnyCase_data()
    {
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("capitals ignored") << "API.Example.com"
                                          << "https://api.example.com/v1" << false;
        QTest::newRow("capitals requested") << "api.example.com"
                                            << "https://API.EXAMPLE.COM/v1" << false;
        QTest::newRow("subdomain recorded") << "example.com"
                                            << "https://api.example.com/v1" << true;
        QTest::newRow("no url recorded as it is") << "example.com"
                                                  << "not a url at all" << true;
    }
    void ignoredHostsMatchWholeNamesInAnyCase()
    {
        QFETCH(QString, ignored);
        QFETCH(QString, url);
        QFETCH(bool, recorded);
        m_service->enable();
        m_service->addIgnoredHost(ignored);
        QCOMPARE(m_service->record("GET", url, 200, 1), recorded);
        if (recorded)
            QCOMPARE(m_service->snapshot().at(0).url, url);
    }

    void credentialsAreLeftOutOfEntryAndTrail()
    {
        m_service->enable();
        m_service->record("POST", "https://mia:s3cret@api.example.com/v1/x?q=1#f", std::nullopt, 12);
        const NetworkCaptureEntry entry = m_service->snapshot().at(0);
        QCOMPARE(entry.url, QString("https://api.example.com/v1/x?q=1#f"));
        QCOMPARE(entry.breadcrumbMessage(), QString("POST https://api.example.com/v1/x?q=1#f \u2192 ?"));
        QCOMPARE((NetworkCaptureEntry{"GET", "u", 404, 1, "t"}.breadcrumbMessage()), QString("GET u \u2192 404"));
    }

    void logJsonIsAbsentWhenEmptyAndSortedOtherwise()
    {
        QVERIFY(!NetworkCaptureService::logJson({}));
        m_service->enable();
        m_service->record("GET", "https://a.example/", std::nullopt, 3);
        m_service->record("PUT", "https://a.example/p", 201, 4);
        const QByteArray rendered = *NetworkCaptureService::logJson(m_service->snapshot());
        const QJsonArray list = json::parseValue(rendered).toArray();
        QCOMPARE(list.size(), 2);
        QVERIFY(!list.at(0).toObject().contains("statusCode"));
        QCOMPARE(list.at(1).toObject().value("statusCode").toInt(), 201);
        const qsizetype duration = rendered.indexOf("durationMs");
        QVERIFY(duration < rendered.indexOf("method") && rendered.indexOf("method") < rendered.indexOf("timestamp")
                && rendered.indexOf("timestamp") < rendered.indexOf("url"));
        QVERIFY(rendered.contains('\n'));
        QCOMPARE(NetworkCaptureEntry::fromJson(list.at(1)), m_service->snapshot().at(1));
    }
};

TAVRIN_TEST(NetworkCaptureTest)
#include "NetworkCaptureTest.moc"
