#include "QuillonKit/Wire/KitRequest.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HostileHttpServer.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString firstSignInFailed = u"sign-in attempt 1 failed: "_qs;

// The peak resident memory of process `pid` so far (VmHWM), in bytes; 0 when it cannot be read.
qint64 peakMemoryOf(qint64 pid)
{
    QFile status(u"/proc/"_qs + QString::number(pid) + u"/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression peak(u"VmHWM:\\s+(\\d+) kB"_qs);
    return peak.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

// The log's line of the kit's first failed sign-in, without its time stamp; empty until it is written.
QString firstFailureLine()
{
    const QString log = test::appLogText();
    const qsizetype at = log.indexOf(firstSignInFailed);
    return at < 0 ? QString() : log.mid(at, log.indexOf(u'\n', at) - at);
}

} // namespace

// The real program with its tester service at a loopback server whose every answer is hostile:
// the kit's first sign-in at launch meets the answer and fails in its own words, and the program
// goes on, still opens a page, and has held no more memory than the same start against a small
// sane answer, twice the kit's cap on an answer and 64 MiB.
class HostileKitFlowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::HostileHttpServer> m_server;
    std::unique_ptr<BridgeFlowFixture> m_flow;
    qint64 m_baseline = 0;

    // The program started with the kit pointed at `answer`, once its first sign-in has failed;
    // null (with the reason logged by the failed check) when it did not get that far.
    RunningApp* startedUntilFirstFailure(const QString& answer)
    {
        RunningApp::Options options;
        options.defaults = QJsonObject{{u"developerLiveLink"_qs, true},
                                       {u"qvn.serviceURL"_qs, m_server->base(answer).toString()}};
        RunningApp& app = m_flow->prepare(options);
        if (!app.start()) {
            qWarning().noquote() << app.error();
            return nullptr;
        }
        // A drip ends at the exchange's deadline; the rest at once.
        const auto deadline = quillon::KitRequest{}.timeout + std::chrono::seconds(60);
        const bool failed = QTest::qWaitFor([&app] { return !firstFailureLine().isEmpty() || !app.running(); },
                                            int(std::chrono::milliseconds(deadline).count()));
        return failed && app.running() ? &app : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<test::HostileHttpServer>();
        QVERIFY2(m_server->port() != 0, qPrintable(m_server->error()));
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
        RunningApp* app = startedUntilFirstFailure(u"small"_qs);
        QVERIFY2(app, qPrintable(test::appLogText().right(3000)));
        m_baseline = peakMemoryOf(app->processId());
        QVERIFY(m_baseline > 0);
        m_flow->reset();
    }
    void cleanup() { m_flow->reset(); }

    void theProgramOutlivesTheKitsFailedSignIn_data()
    {
        QTest::addColumn<QString>("answer");
        for (const QString& answer : test::HostileHttpServer::answers())
            QTest::newRow(qPrintable(answer)) << answer;
    }
    void theProgramOutlivesTheKitsFailedSignIn()
    {
        QFETCH(QString, answer);
        RunningApp* app = startedUntilFirstFailure(answer);
        QVERIFY2(app, qPrintable(m_flow->app().exitInfo() + u"\n"_qs + test::appLogText().right(3000)));
        const qint64 peak = peakMemoryOf(app->processId());
        QVERIFY2(app->running(), qPrintable(app->exitInfo()));
        const qint64 limit = m_baseline + 2 * quillon::KitRequest{}.maxAnswerBytes + (qint64(64) << 20);
        QVERIFY2(peak > 0 && peak < limit,
                 qPrintable(u"peak %1 MiB, limit %2 MiB (start alone %3 MiB); %4"_qs.arg(
                     QString::number(peak >> 20), QString::number(limit >> 20), QString::number(m_baseline >> 20),
                     firstFailureLine())));
        // The kit says why, not only that it failed.
        QVERIFY2(firstFailureLine().size() > firstSignInFailed.size() + 8, qPrintable(firstFailureLine()));
        QVERIFY(app->navigate(u"settings"_qs).success);
        QVERIFY(app->waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"beta.block.button"; }, 20000));
        QVERIFY2(app->running(), qPrintable(app->exitInfo()));
    }
};

TAVRIN_TEST(HostileKitFlowTest)
#include "HostileKitFlowTest.moc"
