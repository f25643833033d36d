/*
 * Drives the overlay's model against a fake service and a held clock, checking the counts it reads
 * and how its polling carries on after a failed fetch. LiveOverlay scripts the answers, builds the
 * model on a running kit's live calls and keeps hold of the clock that the model's pacing uses.
 * Each test makes its own LiveOverlay, waits for the model with QTRY_ macros because the counts
 * change asynchronously, then looks at the requests the service recorded.
 */
#include "QuillonKit/QVNLog.h"
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Serves as the scripted path and as the start of the expected request: requestsTo() finds
// requests by the path alone, though the path they record includes the query.
const QByteArray overlayNotices = "/v1/testers/me/notifications";

// The list holds one notification whatever the count says, so a model showing 3 or 5 must have
// read unreadCount and not counted the list.
QByteArray notifications(qint64 unread)
{
    return R"({"notifications":[{"id":"n-1","type":"bug_status","title":"Crash on save","isRead":false}],"unreadCount":)"
        + QByteArray::number(unread) + '}';
}

// The overlay's model on the running kit of a context, talking to the fake service.
struct LiveOverlay {
    // Members are destroyed in reverse order, so the model goes before the clock and the service
    // it works with; keep it last.
    ServiceKit service;
    std::shared_ptr<HeldClock> clock = std::make_shared<HeldClock>();
    std::unique_ptr<QVNFeedbackOverlayModel> model;

    LiveOverlay()
    {
        service.service.answer("/v1/testers/me/retests",
                               {answered(R"({"retests":[{"id":"b-1","title":"Save","status":"pending",)"
                                         R"("createdAt":"2026-03-01T08:00:00Z","projectId":"proj-1"}]})")});
        service.service.answer("/v1/testers/tasks", {answered(R"({"tasks":[],"total":4,"completed":1})")});
        // The access read afresh on resuming keeps the tester ready.
        service.service.answer("/v1/testers/me/profile", {answered(profileAnswer(true, true))});
        // Two different counts tell the fetches apart: 3 comes from the first and 5 from the
        // second.
        service.service.answer(overlayNotices, {answered(notifications(3)), answered(notifications(5))});
        QVNFeedbackOverlayModel::Parts parts;
        QVNKitContext& context = service.kit.context;
        parts.kit = OverlayKitCalls::live(context);
        parts.gateCalls = KitViewCalls::live(context);
        parts.pacing = heldPacing(clock);
        // The kit's start-up published the access it read; the tester is ready from here on.
        setReady(context.access(), true);
        model = std::make_unique<QVNFeedbackOverlayModel>(OverlayOptions{}, std::move(parts), context.access());
    }
    QList<tavrin::test::StubRequest> fetches() const { return service.service.requestsTo(overlayNotices); }
};

} // namespace

class OverlayServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    void cleanup() { endOverlayTest(); }

    void aRefreshReadsTheServicesCounts()
    {
        LiveOverlay overlay;
        overlay.model->counts().refreshCounts();
        QTRY_COMPARE(overlay.model->counts().unreadCount(), 3);
        QCOMPARE(overlay.model->counts().retestCount(), 1);
        // The progress is completed first, then total: the scripted total of 4 with 1 completed
        // gives {1, 4}.
        QCOMPARE(overlay.model->counts().taskProgress(), std::optional<TaskProgress>(TaskProgress{1, 4}));
        QCOMPARE(overlay.service.service.requestsTo("/v1/testers/me/retests").front().path,
                 QByteArray("/v1/testers/me/retests?status=pending"));
        QCOMPARE(overlay.fetches().front().path, overlayNotices + "?limit=20&unread_only=true");
    }

    void thePollFetchesEveryMinuteAndHidesAFailure()
    {
        LiveOverlay overlay;
        overlay.model->forward(ScenePhase::active);
        QTRY_COMPARE(overlay.model->counts().unreadCount(), 3);
        // Once the poll is waiting its round is over, so the single fetch counted next came from
        // becoming active and not from the clock.
        QTRY_COMPARE(overlay.clock->waitingFor(pollMs), 1);
        QCOMPARE(overlay.fetches().size(), 1);

        overlay.clock->release(pollMs);
        QTRY_COMPARE(overlay.model->counts().unreadCount(), 5);
        QCOMPARE(overlay.fetches().size(), 2);

        // Taken down while the poll still waits, so it is the next released round that fails.
        overlay.service.service.setDown(true);
        QTRY_COMPARE(overlay.clock->waitingFor(pollMs), 1);
        overlay.clock->release(pollMs);
        QTRY_VERIFY(!qvnlog::lines().isEmpty());
        QVERIFY2(qvnlog::lines().back().contains(u"notifications not read"_qs), qPrintable(qvnlog::lines().back()));
        QCOMPARE(overlay.model->counts().unreadCount(), 5);
        // A new wait after the failure shows that the poll goes on, while the count above stays at
        // the last one read, 5.
        QTRY_COMPARE(overlay.clock->waitingFor(pollMs), 1);
    }
};

TAVRIN_TEST(OverlayServiceTest)
#include "OverlayServiceTest.moc"
