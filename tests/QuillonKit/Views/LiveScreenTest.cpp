#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Views/Live/QVNLiveScreen.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/QuillonKit/LiveLinkService.h"
#include "tests/QuillonKit/Views/LiveTestWindow.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::Defaults;

namespace {

using Status = QVNLiveLink::Status;

// A signed-in kit whose service hands out the peer's address, a controller over a fresh defaults
// domain and the test window's screen installed on it.
struct ScreenLink {
    ScreenLink() : service([](QuillonKitConfig& config) { config.enableLiveLink = true; })
    {
        servePeerAddress(service, peer);
        QVNLiveLinkController::Parts parts;
        parts.kit = [this] { return service.kit.kit; };
        controller = std::make_unique<QVNLiveLinkController>(Defaults(domain), std::move(parts));
        window.show();
    }

    QVNLiveHost host()
    {
        QVNLiveHost made = QVNLiveHost::of(&window);
        made.appHidden = [this] { return hidden; };
        return made;
    }

    // Switches the link on and waits for the service to be greeted.
    bool connect()
    {
        controller->toggle();
        return QTest::qWaitFor([this] { return peer.received.size() == 1; });
    }

    inline static int domains = 0;
    QString domain = u"test.livescreen."_qs + QString::number(++domains);
    LiveLinkPeer peer;
    ServiceKit service;
    LiveTestWindow window;
    bool hidden = false;
    std::unique_ptr<QVNLiveLinkController> controller;
};

} // namespace

class LiveScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSnapshotRequestIsAnsweredWithTheWindowsTexts()
    {
        ScreenLink link;
        QVERIFY(QTest::qWaitForWindowExposed(&link.window));
        link.controller->setScreen(QVNLiveScreen::of(link.host()));
        QVERIFY(link.connect());
        const QJsonObject reply = link.peer.ask(R"({"type":"snapshot_request","requestId":"r-1"})");
        QCOMPARE(reply.value(u"type").toString(), u"snapshot"_qs);
        QCOMPARE(reply.value(u"requestId").toString(), u"r-1"_qs);
        QVERIFY2(!reply.contains(u"error"), qPrintable(reply.value(u"error").toString()));
        const QJsonObject data = reply.value(u"data").toObject();
        const QStringList texts = saidTexts(data.value(u"texts").toArray());
        QVERIFY2(texts.contains(u"button:Move to Trash@10,10"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(texts.contains(u"button:Save@160,10"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(!texts.join(u'|').contains(u"Report a bug"), qPrintable(texts.join(u" | ")));
        const QImage shot = QImage::fromData(QByteArray::fromBase64(data.value(u"screenshot").toString().toLatin1()));
        QCOMPARE(shot.size(), link.window.size() * link.window.devicePixelRatio());
    }

    void actionsAreDoneOrRefusedOnTheWindow_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("trashes");
        QTest::addColumn<QString>("name");
        QTest::newRow("tap on Save") << QByteArray(
            R"({"type":"action","requestId":1,"kind":"tap","target":{"text":"Save"}})")
                                     << QString() << 1 << 0 << QString();
        QTest::newRow("tap on Move to Trash")
            << QByteArray(R"({"type":"action","requestId":1,"kind":"tap","target":{"text":"Move to Trash"}})")
            << QStringLiteral(R"(safety-block: label matches \bmove\s+to\s+trash\b)") << 0 << 0 << QString();
        QTest::newRow("typing into a field")
            << QByteArray(R"({"type":"action","requestId":1,"kind":"type","text":"Ada","target":{"text":"Name"}})")
            << QString() << 0 << 0 << QStringLiteral("Ada");
    }
    void actionsAreDoneOrRefusedOnTheWindow()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, error);
        QFETCH(int, saves);
        QFETCH(int, trashes);
        QFETCH(QString, name);
        ScreenLink link;
        QVERIFY(QTest::qWaitForWindowExposed(&link.window));
        link.controller->setScreen(QVNLiveScreen::of(link.host()));
        QSignalSpy saved(link.window.save, &QPushButton::clicked);
        QSignalSpy trashed(link.window.trash, &QPushButton::clicked);
        QVERIFY(link.connect());
        const QJsonObject reply = link.peer.ask(frame);
        QCOMPARE(reply.value(u"type").toString(), u"action_result"_qs);
        QCOMPARE(reply.value(u"requestId"), QJsonValue(1));
        QCOMPARE(reply.value(u"error").toString(), error);
        QCOMPARE(reply.value(u"data").toObject().value(u"ok").toBool(), error.isEmpty());
        QCOMPARE(saved.size(), saves);
        QCOMPARE(trashed.size(), trashes);
        QCOMPARE(link.window.name->text(), name);
    }

    void anInstalledScreenTellsItsActionsThroughTheControllersHint()
    {
        ScreenLink link;
        QVERIFY(QTest::qWaitForWindowExposed(&link.window));
        QVNLiveScreen::install(*link.controller, link.host());
        QVERIFY(link.connect());
        QCOMPARE(link.controller->actionHint().text(), std::nullopt);
        const QJsonObject reply = link.peer.ask(
            R"({"type":"action","requestId":3,"kind":"tap","target":{"text":"Save"}})");
        QCOMPARE(reply.value(u"error").toString(), QString());
        QCOMPARE(link.controller->actionHint().text(), std::optional<QString>(u"Claude taps: Save"_qs));
    }

    void aHiddenApplicationWaitsAndIsRefused()
    {
        ScreenLink link;
        link.hidden = true;
        link.controller->setScreen(QVNLiveScreen::of(link.host()));
        link.controller->toggle();
        link.controller->sdkReady();
        QCoreApplication::processEvents();
        QCOMPARE(link.controller->status(), Status::off);
        QVNLiveScreen::follow(*link.controller, Qt::ApplicationActive);
        QTRY_COMPARE(link.peer.received.size(), size_t(1));
        QSignalSpy saved(link.window.save, &QPushButton::clicked);
        const QJsonObject reply = link.peer.ask(
            R"({"type":"action","requestId":2,"kind":"tap","target":{"text":"Save"}})");
        QCOMPARE(reply.value(u"error").toString(), u"app is not in the foreground"_qs);
        QCOMPARE(saved.size(), 0);
    }

    void theApplicationsStateStartsAndStopsTheLink_data()
    {
        QTest::addColumn<Qt::ApplicationState>("away");
        QTest::newRow("hidden") << Qt::ApplicationHidden;
        QTest::newRow("suspended") << Qt::ApplicationSuspended;
    }
    void theApplicationsStateStartsAndStopsTheLink()
    {
        QFETCH(Qt::ApplicationState, away);
        ScreenLink link;
        QVNLiveScreen::install(*link.controller, link.host());
        QVERIFY(link.connect());
        QVNLiveScreen::follow(*link.controller, Qt::ApplicationInactive);
        QCOMPARE(link.controller->status(), Status::connected);
        QVNLiveScreen::follow(*link.controller, away);
        QCOMPARE(link.controller->status(), Status::off);
        QTRY_COMPARE(link.peer.closeCodes.size(), size_t(1));
        QCOMPARE(link.peer.closeCodes.front(), QWebSocketProtocol::CloseCodeGoingAway);
        QVERIFY(link.controller->isOn());
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(link.peer.connections(), 2);
        QTRY_COMPARE(link.controller->status(), Status::connected);
    }
};

TAVRIN_TEST(LiveScreenTest)
#include "LiveScreenTest.moc"
