#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "tests/QuillonKit/LiveLinkService.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <limits>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::Defaults;

namespace {

using Status = QVNLiveLink::Status;

// A signed-in kit whose service hands out the peer's address, and a controller over a fresh
// defaults domain with a screen that answers `snapshot`.
struct LinkedKit {
    explicit LinkedKit(bool enableLiveLink = true)
        : service([enableLiveLink](QuillonKitConfig& config) { config.enableLiveLink = enableLiveLink; })
    {
        servePeerAddress(service, peer);
    }

    QVNLiveLinkController& controller(bool withKit = true)
    {
        QVNLiveLinkController::Parts parts;
        parts.kit = [this, withKit] { return withKit ? service.kit.kit : std::shared_ptr<QuillonKit>(); };
        made = std::make_unique<QVNLiveLinkController>(Defaults(domain), std::move(parts));
        QVNLiveLinkController::Screen screen;
        screen.capture = [this](std::shared_ptr<QuillonKit>) -> QCoro::Task<QJsonObject> {
            co_return QJsonObject(snapshot);
        };
        screen.isAppHidden = [this] { return hidden; };
        made->setScreen(std::move(screen));
        return *made;
    }

    inline static int domains = 0;
    QString domain = u"test.livelink."_qs + QString::number(++domains);
    LiveLinkPeer peer;
    ServiceKit service;
    QJsonObject snapshot = liveObject(R"({"note":"no window","screenshot":"iVBORw0"})");
    bool hidden = false;
    std::unique_ptr<QVNLiveLinkController> made;
};

} // namespace

class LiveLinkControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSwitchIsKeptWhateverTheKit_data()
    {
        QTest::addColumn<bool>("withKit");
        QTest::addColumn<bool>("enableLiveLink");
        QTest::newRow("no kit yet") << false << true;
        QTest::newRow("live link disabled") << true << false;
    }
    void theSwitchIsKeptWhateverTheKit()
    {
        QFETCH(bool, withKit);
        QFETCH(bool, enableLiveLink);
        LinkedKit kit(enableLiveLink);
        QVNLiveLinkController& controller = kit.controller(withKit);
        QVERIFY(!controller.isOn());
        QVERIFY(!controller.isAvailable());
        controller.toggle();
        QVERIFY(controller.isOn());
        QCOMPARE(Defaults(kit.domain).value(u"qvn_live_link_on"_qs), QJsonValue(true));
        QCOMPARE(QVNLiveLinkController(Defaults(kit.domain)).isOn(), true);
        controller.appBecameActive();
        controller.sdkReady();
        QCoreApplication::processEvents();
        QCOMPARE(controller.status(), Status::off);
        QCOMPARE(controller.link(), nullptr);
        QVERIFY(kit.service.service.requestsTo(liveAddressPath).isEmpty());
    }

    void aReadyKitStartsTheWantedLinkAndGreetsWithItsFacts()
    {
        LinkedKit kit;
        kit.service.kit.snapshots->app.insert(u"bundleId"_qs, u"org.example.host"_qs);
        kit.service.kit.snapshots->app.insert(u"buildNumber"_qs, u"45"_qs);
        kit.service.kit.snapshots->device.insert(u"model"_qs, u"ThinkCentre"_qs);
        kit.service.kit.snapshots->device.insert(u"os"_qs, u"Debian GNU/Linux 12 (bookworm)"_qs);
        QVNLiveLinkController& controller = kit.controller();
        controller.toggle();
        QTRY_COMPARE(controller.status(), Status::connected);
        QTRY_COMPARE(kit.peer.received.size(), size_t(1));
        QCOMPARE(kit.peer.object(0),
                 liveObject(R"({"type":"hello","app":"org.example.host","appVersion":"1.2.3+45",)"
                            R"x("platform":"Debian GNU/Linux 12 (bookworm)","device":"ThinkCentre"})x"));
        QCOMPARE(kit.service.service.requestsTo(liveAddressPath).at(0).body, QByteArray(R"({"project_id":"proj-1"})"));
    }

    void missingFactsAreUnknown()
    {
        LinkedKit kit;
        kit.service.kit.snapshots->app.clear();
        kit.service.kit.snapshots->device.clear();
        const QJsonObject greeting = finish(QVNLiveLinkController::hello(kit.service.kit.kit));
        QCOMPARE(
            greeting,
            liveObject(R"({"app":"unknown","appVersion":"unknown+unknown","platform":"unknown","device":"unknown"})"));
    }

    void hiddenAppWaitsForActivation()
    {
        LinkedKit kit;
        kit.hidden = true;
        QVNLiveLinkController& controller = kit.controller();
        controller.toggle();
        controller.sdkReady();
        QCoreApplication::processEvents();
        QCOMPARE(controller.status(), Status::off);
        controller.appBecameActive();
        controller.appBecameActive();
        QTRY_COMPARE(controller.status(), Status::connected);
        QCOMPARE(kit.service.service.requestsTo(liveAddressPath).size(), 1);
    }

    void switchingOffGoesAwayAndStaysOff()
    {
        LinkedKit kit;
        QVNLiveLinkController& controller = kit.controller();
        controller.toggle();
        QTRY_COMPARE(controller.status(), Status::connected);
        QVNLiveLink* link = controller.link();
        controller.toggle();
        QCOMPARE(controller.status(), Status::off);
        QCOMPARE(Defaults(kit.domain).value(u"qvn_live_link_on"_qs), QJsonValue(false));
        QTRY_COMPARE(kit.peer.closeCodes.size(), size_t(1));
        QCOMPARE(kit.peer.closeCodes.front(), QWebSocketProtocol::CloseCodeGoingAway);
        // The link stays held and is started again by the next switch on.
        QCOMPARE(controller.link(), link);
        controller.toggle();
        QTRY_COMPARE(kit.peer.connections(), 2);
        QCOMPARE(controller.link(), link);
    }

    void theLinkDoesNotKeepTheKitAlive()
    {
        LinkedKit kit;
        QVNLiveLinkController& controller = kit.controller();
        const long holders = kit.service.kit.kit.use_count();
        controller.toggle();
        QTRY_COMPARE(controller.status(), Status::connected);
        QVERIFY(controller.link());
        QCOMPARE(kit.service.kit.kit.use_count(), holders);
    }

    void aNoteDraftSplitsOffTheScreenshot_data()
    {
        QTest::addColumn<QJsonObject>("snapshot");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("screenshot");
        QTest::newRow("with screenshot") << liveObject(R"({"note":"no window","screenshot":"iVBORw0"})")
                                         << QByteArray(R"({"note":"no window"})")
                                         << std::optional<QString>(u"iVBORw0"_qs);
        QTest::newRow("screenshot not text") << liveObject(R"({"texts":["a b"],"screenshot":7})")
                                             << QByteArray(R"({"texts":["a b"]})") << std::optional<QString>();
        QTest::newRow("none") << liveObject(R"({"texts":[]})") << QByteArray(R"({"texts":[]})")
                              << std::optional<QString>();
    }
    void aNoteDraftSplitsOffTheScreenshot()
    {
        QFETCH(QJsonObject, snapshot);
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, screenshot);
        LinkedKit kit;
        kit.snapshot = snapshot;
        QVNLiveLinkController& controller = kit.controller();
        const std::optional<QVNLiveNoteDraft> first = finish(controller.captureNoteDraft());
        const std::optional<QVNLiveNoteDraft> second = finish(controller.captureNoteDraft());
        QVERIFY(first && second);
        QCOMPARE(first->snapshotJSON, json);
        QCOMPARE(first->screenshotBase64, screenshot);
        QVERIFY(first->id != second->id);
    }

    void noDraftWithoutAKitOrJson_data()
    {
        QTest::addColumn<bool>("withKit");
        QTest::addColumn<QJsonObject>("snapshot");
        QTest::newRow("no kit") << false << liveObject(R"({"note":"no window"})");
        QTest::newRow("not JSON") << true << QJsonObject{{u"x"_qs, std::numeric_limits<double>::infinity()}};
    }
    void noDraftWithoutAKitOrJson()
    {
        QFETCH(bool, withKit);
        QFETCH(QJsonObject, snapshot);
        LinkedKit kit;
        kit.snapshot = snapshot;
        QVNLiveLinkController& controller = kit.controller(withKit);
        QVERIFY(!finish(controller.captureNoteDraft()));
    }

    void theKitsStartConnectsItsContextsController()
    {
        LiveLinkPeer peer;
        const QByteArray answer = "{\"wsUrl\":\"" + peer.address().toString().toUtf8() + "\"}";
        ServiceKit kit([](QuillonKitConfig& config) { config.enableLiveLink = true; },
                       [](QVNKitContext& context) {
                           QVNLiveLinkController& controller = context.liveLink();
                           QVERIFY(!controller.isOn());
                           controller.toggle();
                           QCOMPARE(controller.status(), Status::off);
                       });
        kit.service.answer(liveAddressPath, {answered(answer)});
        QVNLiveLinkController& controller = kit.kit.context.liveLink();
        QTRY_COMPARE(peer.connections(), 1);
        QTRY_COMPARE(controller.status(), Status::connected);
    }
};

TAVRIN_TEST(LiveLinkControllerTest)
#include "LiveLinkControllerTest.moc"
