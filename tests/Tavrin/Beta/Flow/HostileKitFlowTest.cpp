#include "QuillonKit/Wire/KitRequest.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HostileHttpServer.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TestRegistry.h"

#include <QJsonObject>
#include <QtTest>

#include <chrono>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString firstSignInFailed = u"sign-in attempt 1 failed: "_qs;
// The kit's sign-ins at launch, before it gives up.
constexpr int signInAttempts = 5;
// Under ThreadSanitizer (test::residentMemoryIsJudged) the start alone peaked at 276 MiB in one
// run, 436 in the next, and 1-byte chunks grew 57 MiB over the five attempts while the plain build
// stays flat.

// The log's line of the kit's failed sign-in `attempt`, without its time stamp; empty until it is written.
QString failureLine(int attempt)
{
    const QString log = test::appLogText();
    const qsizetype at = log.indexOf(u"sign-in attempt %1 failed: "_qs.arg(attempt));
    return at < 0 ? QString() : log.mid(at, log.indexOf(u'\n', at) - at);
}

QString firstFailureLine()
{
    return failureLine(1);
}

} // namespace

// The real program with its tester service at a loopback server whose every answer is hostile:
// each of the kit's sign-ins at launch meets the answer and fails in its own words, and the
// program goes on, still opens a page, and has held, over all the attempts, no more memory than
// the same start against a small sane answer, twice the kit's cap on an answer and 64 MiB: an
// exchange keeps nothing of what it read once it has ended, whichever thread ran it.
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

    // Waits for the failures of the sign-ins after the first, up to `attempts`; the peak after
    // each, in MiB, for the failure message. False when one did not come or the program ended.
    static bool followedUntilAttempt(RunningApp& app, int attempts, QStringList& peaks)
    {
        peaks << QString::number(test::peakResidentBytesOf(app.processId()) >> 20);
        // The pauses between the attempts grow from 1 s to 8 s.
        const auto deadline = quillon::KitRequest{}.timeout + std::chrono::seconds(60);
        for (int attempt = 2; attempt <= attempts; ++attempt) {
            const bool failed = QTest::qWaitFor(
                [&app, attempt] { return !failureLine(attempt).isEmpty() || !app.running(); },
                int(std::chrono::milliseconds(deadline).count()));
            if (!failed || !app.running())
                return false;
            peaks << QString::number(test::peakResidentBytesOf(app.processId()) >> 20);
        }
        return true;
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
        QStringList peaks;
        QVERIFY2(followedUntilAttempt(*app, signInAttempts, peaks), qPrintable(test::appLogText().right(3000)));
        m_baseline = test::peakResidentBytesOf(app->processId());
        qInfo().noquote() << u"start alone: peak %1 MiB after each attempt"_qs.arg(peaks.join(u", "_qs));
        QVERIFY(m_baseline > 0);
        m_flow->reset();
    }
    void cleanup() { m_flow->reset(); }

    void theProgramOutlivesTheKitsFailedSignIns_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("attempts");
        for (const QString& answer : test::HostileHttpServer::answers()) {
            // Each drip lasts the exchange's whole deadline and holds a thousand bytes: its first
            // attempt shows the way out; the others would only take minutes.
            QTest::newRow(qPrintable(answer)) << answer << (answer == u"drip" ? 1 : signInAttempts);
        }
    }
    void theProgramOutlivesTheKitsFailedSignIns()
    {
        QFETCH(QString, answer);
        QFETCH(int, attempts);
        RunningApp* app = startedUntilFirstFailure(answer);
        QVERIFY2(app, qPrintable(m_flow->app().exitInfo() + u"\n"_qs + test::appLogText().right(3000)));
        QStringList peaks;
        QVERIFY2(followedUntilAttempt(*app, attempts, peaks),
                 qPrintable(u"peaks %1 MiB; "_qs.arg(peaks.join(u", "_qs)) + app->exitInfo() + u"\n"_qs
                            + test::appLogText().right(3000)));
        const qint64 peak = test::peakResidentBytesOf(app->processId());
        QVERIFY2(app->running(), qPrintable(app->exitInfo()));
        qInfo().noquote() << u"%1: peak %2 MiB after each attempt"_qs.arg(answer, peaks.join(u", "_qs));
        if constexpr (test::residentMemoryIsJudged) {
            const qint64 limit = m_baseline + 2 * quillon::KitRequest{}.maxAnswerBytes + (qint64(64) << 20);
            QVERIFY2(peak > 0 && peak < limit,
                     qPrintable(u"peak %1 MiB after each attempt (%2), limit %3 MiB (start alone %4 MiB); %5"_qs.arg(
                         QString::number(peak >> 20), peaks.join(u", "_qs), QString::number(limit >> 20),
                         QString::number(m_baseline >> 20), failureLine(attempts))));
        }
        // The kit says why, not only that it failed.
        for (int attempt = 1; attempt <= attempts; ++attempt)
            QVERIFY2(failureLine(attempt).size() > firstSignInFailed.size() + 8, qPrintable(failureLine(attempt)));
        QVERIFY(app->navigate(u"settings"_qs).success);
        QVERIFY(app->waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"beta.block.button"; }, 20000));
        QVERIFY2(app->running(), qPrintable(app->exitInfo()));
    }
};

TAVRIN_TEST(HostileKitFlowTest)
#include "HostileKitFlowTest.moc"
