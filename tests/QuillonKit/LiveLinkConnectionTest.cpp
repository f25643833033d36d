#include "QuillonKit/Live/QVNLiveLink.h"
#include "QuillonKit/QVNLog.h"
#include "tests/QuillonKit/CallHold.h"
#include "tests/QuillonKit/LiveLinkPeer.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

using Status = QVNLiveLink::Status;

// What the link is given, each call written down; the pauses end at once.
struct Harness {
    LiveLinkPeer peer;
    int opened = 0;
    // Attempts that fail before the peer's address is handed out.
    int failingOpens = 0;
    QUrl address;
    std::vector<qint64> pauses;
    std::vector<QJsonObject> actions;
    QJsonObject snapshot = liveObject(R"({"texts":["Inbox"]})");
    QJsonObject actionResult = liveObject(R"({"ok":true})");
    int captures = 0;
    CallHold captureHold;
    QString refusal;
    std::unique_ptr<QVNLiveLink> link;

    Harness()
    {
        address = peer.address();
        QVNLiveLink::Services services;
        services.openChannel = [this]() -> QCoro::Task<QUrl> {
            ++opened;
            if (opened <= failingOpens)
                throw std::runtime_error("service unreachable");
            co_return QUrl(address); // a copy: a returned lvalue is moved from
        };
        services.hello = []() -> QCoro::Task<QJsonObject> {
            co_return liveObject(
                R"({"app":"org.example.host","appVersion":"1.0+7","platform":"linux","device":"box","type":"x"})");
        };
        services.capture = [this]() -> QCoro::Task<QJsonObject> {
            ++captures;
            co_await captureHold.pass();
            co_return QJsonObject(snapshot);
        };
        services.act = [this](QJsonObject action) -> QCoro::Task<QJsonObject> {
            actions.push_back(action);
            if (!refusal.isEmpty())
                throw std::runtime_error(refusal.toStdString());
            co_return QJsonObject(actionResult);
        };
        services.pause = [this](std::chrono::milliseconds length) -> QCoro::Task<> {
            pauses.push_back(length.count());
            co_return;
        };
        link = std::make_unique<QVNLiveLink>(std::move(services));
    }

    bool connected() const { return link->status() == Status::connected && !peer.received.empty(); }
};

bool logHas(const QString& text)
{
    for (const QString& line : qvnlog::lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class LiveLinkConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qvnlog::clear(); }

    void greetsOnceWithItsHelloFirst()
    {
        Harness harness;
        harness.link->start();
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        QCOMPARE(harness.opened, 1);
        QCOMPARE(harness.peer.received.size(), size_t(1));
        QCOMPARE(
            harness.peer.object(0),
            liveObject(
                R"({"type":"hello","app":"org.example.host","appVersion":"1.0+7","platform":"linux","device":"box"})"));
        // Compact text: no blank between members.
        QVERIFY(!harness.peer.received.front().contains(u' '));
        QVERIFY(logHas(u"info Live link connected"_qs));
    }

    void answersRequestsAndIgnoresEverythingElse_data()
    {
        QTest::addColumn<QByteArrayList>("frames");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArrayList>("replies");

        QTest::newRow("snapshot, string id")
            << QByteArrayList{R"({"type":"snapshot_request","requestId":"r1"})"} << false << QString()
            << QByteArrayList{R"({"type":"snapshot","requestId":"r1","data":{"texts":["Inbox"]}})"};
        QTest::newRow("snapshot, no id") << QByteArrayList{R"({"type":"snapshot_request"})"} << false << QString()
                                         << QByteArrayList{
                                                R"({"type":"snapshot","requestId":null,"data":{"texts":["Inbox"]}})"};
        QTest::newRow("action, object id")
            << QByteArrayList{R"({"type":"action","requestId":{"n":[1,2]},"kind":"back"})"} << false << QString()
            << QByteArrayList{R"({"type":"action_result","requestId":{"n":[1,2]},"data":{"ok":true}})"};
        QTest::newRow("action as binary")
            << QByteArrayList{R"({"type":"action","requestId":7,"kind":"back"})"} << true << QString()
            << QByteArrayList{R"({"type":"action_result","requestId":7,"data":{"ok":true}})"};
        QTest::newRow("refused action")
            << QByteArrayList{R"({"type":"action","requestId":2,"kind":"tap"})"} << false
            << u"Refused: destructive control"_qs
            << QByteArrayList{R"({"type":"action_result","requestId":2,"error":"Refused: destructive control"})"};
        QTest::newRow("junk, then a request")
            << QByteArrayList{"not json",
                              "[1,2]",
                              R"({"type":5})",
                              R"({"kind":"tap"})",
                              R"({"type":"snapshot"})",
                              R"({"type":"snapshot_request","requestId":"after"})"}
            << false << QString()
            << QByteArrayList{R"({"type":"snapshot","requestId":"after","data":{"texts":["Inbox"]}})"};
        QTest::newRow("in the order received")
            << QByteArrayList{R"({"type":"action","requestId":1,"kind":"back"})",
                              R"({"type":"snapshot_request","requestId":2})"}
            << false << QString()
            << QByteArrayList{R"({"type":"action_result","requestId":1,"data":{"ok":true}})",
                              R"({"type":"snapshot","requestId":2,"data":{"texts":["Inbox"]}})"};
    }
    void answersRequestsAndIgnoresEverythingElse()
    {
        QFETCH(QByteArrayList, frames);
        QFETCH(bool, binary);
        QFETCH(QString, refusal);
        QFETCH(QByteArrayList, replies);
        Harness harness;
        harness.refusal = refusal;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        for (const QByteArray& frame : frames)
            binary ? harness.peer.sendBinary(frame) : harness.peer.sendText(frame);
        QTRY_COMPARE(harness.peer.received.size(), size_t(1 + replies.size()));
        for (qsizetype i = 0; i < replies.size(); ++i)
            QCOMPARE(harness.peer.object(1 + i), liveObject(replies.at(i).constData()));
        QCOMPARE(harness.link->status(), Status::connected);
        QCOMPARE(harness.peer.connections(), 1);
    }

    // Snapshot requests that pile up while one is being taken: each older one not yet answered is
    // answered as replaced, in its turn, and only the newest is taken; an action between them is
    // still done.
    void aNewerSnapshotRequestReplacesAnOlderOneNotYetAnswered()
    {
        Harness harness;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        harness.captureHold.closed = true;
        harness.peer.sendText(R"({"type":"snapshot_request","requestId":"s-1"})");
        QTRY_COMPARE(harness.captures, 1);
        const QByteArrayList later{
            R"({"type":"snapshot_request","requestId":"s-2"})", R"({"type":"action","requestId":"a-1","kind":"back"})",
            R"({"type":"snapshot_request","requestId":"s-3"})", R"({"type":"snapshot_request","requestId":"s-4"})"};
        for (const QByteArray& frame : later)
            harness.peer.sendText(frame);
        QTRY_COMPARE(harness.link->waiting(), size_t(later.size()));
        harness.captureHold.release();
        QTRY_COMPARE(harness.peer.received.size(), size_t(1 + 1 + later.size()));
        const QString replaced = u"replaced by a newer snapshot request"_qs;
        const QStringList ids{u"s-1"_qs, u"s-2"_qs, u"a-1"_qs, u"s-3"_qs, u"s-4"_qs};
        for (qsizetype i = 0; i < ids.size(); ++i)
            QCOMPARE(harness.peer.object(1 + size_t(i)).value(u"requestId").toString(), ids.at(i));
        QCOMPARE(harness.peer.object(1).value(u"data").toObject(), harness.snapshot);
        QCOMPARE(harness.peer.object(2).value(u"error").toString(), replaced);
        QCOMPARE(harness.peer.object(3).value(u"data").toObject(), harness.actionResult);
        QCOMPARE(harness.peer.object(4).value(u"error").toString(), replaced);
        QCOMPARE(harness.peer.object(5).value(u"data").toObject(), harness.snapshot);
        QCOMPARE(harness.captures, 2);
        QCOMPARE(harness.actions.size(), size_t(1));
    }

    void anActionGetsTheWholeFrame()
    {
        Harness harness;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        const QByteArray frame = R"({"type":"action","requestId":"a","kind":"type","text":"hi","submit":true})";
        harness.peer.sendText(frame);
        QTRY_COMPARE(harness.actions.size(), size_t(1));
        QCOMPARE(harness.actions.front(), liveObject(frame.constData()));
    }

    // A message past the link's cap, in one frame or in many, is not held or acted on: the link
    // closes and opens anew.
    void anOversizedMessageClosesTheLink_data()
    {
        QTest::addColumn<quint64>("frameSize");
        QTest::newRow("one 4 MiB frame") << (quint64(4) << 20);
        QTest::newRow("many 64 KiB frames") << (quint64(64) << 10);
    }
    void anOversizedMessageClosesTheLink()
    {
        QFETCH(quint64, frameSize);
        Harness harness;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        harness.peer.setOutgoingFrameSize(frameSize);
        const QByteArray padding(4 << 20, 'x');
        harness.peer.sendText(R"({"type":"action","requestId":"big","kind":"type","text":")" + padding + R"("})");
        QTRY_COMPARE_WITH_TIMEOUT(harness.peer.connections(), 2, 20000);
        QTRY_COMPARE(harness.link->status(), Status::connected);
        harness.peer.sendText(R"({"type":"action","requestId":"small","kind":"back"})");
        QTRY_COMPARE(harness.actions.size(), size_t(1));
        QCOMPARE(harness.actions.front().value(u"requestId"_qs).toString(), u"small"_qs);
    }

    void aReplyJsonCannotWriteSaysSo()
    {
        Harness harness;
        harness.snapshot = QJsonObject{{u"scale"_qs, std::numeric_limits<double>::quiet_NaN()}};
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        harness.peer.sendText(R"({"type":"snapshot_request","requestId":"n"})");
        QTRY_COMPARE(harness.peer.received.size(), size_t(2));
        QCOMPARE(harness.peer.object(1),
                 liveObject(R"({"type":"snapshot","requestId":"n","error":"snapshot is not JSON"})"));
    }

    void failedAttemptsWaitLongerEachTime()
    {
        Harness harness;
        harness.failingOpens = 7;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        QCOMPARE(harness.pauses, (std::vector<qint64>{2000, 4000, 8000, 16000, 30000, 30000, 30000}));
        QVERIFY(logHas(u"warning Live link failed: service unreachable"_qs));

        // A good connection starts the count afresh.
        harness.peer.dropClient();
        QTRY_COMPARE(harness.peer.connections(), 2);
        QCOMPARE(harness.pauses.back(), qint64(2000));
    }

    void aDroppedConnectionIsLoggedAndMadeAgain()
    {
        Harness harness;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        std::vector<Status> seen;
        QObject::connect(harness.link.get(), &QVNLiveLink::statusChanged, harness.link.get(),
                         [&seen](Status status) { seen.push_back(status); });
        harness.peer.dropClient();
        QTRY_COMPARE(harness.peer.connections(), 2);
        QTRY_COMPARE(harness.link->status(), Status::connected);
        QCOMPARE(seen, (std::vector<Status>{Status::connecting, Status::connected}));
        QVERIFY(logHas(u"info Live link closed: "_qs));
        QCOMPARE(harness.pauses, (std::vector<qint64>{2000}));
        // The link greets the peer again once connected; the greeting reaches it a moment later.
        QTRY_COMPARE(harness.peer.received.size(), size_t(2));
        QCOMPARE(harness.peer.object(1).value(u"type"_qs).toString(), u"hello"_qs);
    }

    void stoppingWhileConnectedGoesAwayQuietly()
    {
        Harness harness;
        harness.link->start();
        QTRY_VERIFY(harness.connected());
        harness.link->stop();
        QCOMPARE(harness.link->status(), Status::off);
        QTRY_COMPARE(harness.peer.closeCodes.size(), size_t(1));
        QCOMPARE(harness.peer.closeCodes.front(), QWebSocketProtocol::CloseCodeGoingAway);
        QVERIFY(!logHas(u"Live link closed"_qs));
        QVERIFY(harness.pauses.empty());
        QCOMPARE(harness.link->status(), Status::off);
    }

    void stoppingWhileTheAddressIsAskedForOpensNothing()
    {
        Harness harness;
        CallHold release;
        release.closed = true;
        bool answered = false;
        QVNLiveLink::Services services;
        services.openChannel = [&]() -> QCoro::Task<QUrl> {
            ++harness.opened;
            co_await release.pass();
            answered = true;
            co_return QUrl(harness.address);
        };
        services.hello = []() -> QCoro::Task<QJsonObject> { co_return QJsonObject(); };
        QVNLiveLink link(std::move(services));
        link.start();
        QTRY_COMPARE(harness.opened, 1);
        QCOMPARE(link.status(), Status::connecting);
        link.stop();
        release.release();
        QTRY_VERIFY(answered);
        QCoreApplication::processEvents();
        QCOMPARE(link.status(), Status::off);
        QCOMPARE(harness.peer.connections(), 0);
        QVERIFY(qvnlog::lines().isEmpty());
    }

    void onlyTlsAddressesAreOpened_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::newRow("plain ws to another host") << QUrl(u"ws://example.org/live"_qs);
        QTest::newRow("https") << QUrl(u"https://127.0.0.1/live"_qs);
    }
    void onlyTlsAddressesAreOpened()
    {
        QFETCH(QUrl, address);
        Harness harness;
        harness.address = address;
        harness.link->start();
        QTRY_VERIFY(!harness.pauses.empty());
        harness.link->stop();
        QVERIFY(logHas(u"warning Live link failed: "_qs));
        QCOMPARE(harness.peer.connections(), 0);
    }

    void defaultBackoffDoublesUpToHalfAMinute_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<double>("seconds");
        QTest::newRow("1") << 1 << 2.0;
        QTest::newRow("3") << 3 << 8.0;
        QTest::newRow("4") << 4 << 16.0;
        QTest::newRow("5") << 5 << 30.0;
        QTest::newRow("40") << 40 << 30.0;
    }
    void defaultBackoffDoublesUpToHalfAMinute()
    {
        QFETCH(int, failures);
        QFETCH(double, seconds);
        QCOMPARE(QVNLiveLink::defaultBackoff(failures), seconds);
    }
};

TAVRIN_TEST(LiveLinkConnectionTest)
#include "LiveLinkConnectionTest.moc"
