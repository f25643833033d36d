/*
 * Drives a ReportTrail directly, with no kit, service or clock, and reads back its separate views
 * of one recording: the recent screens, the last crumbs, and the breadcrumbs and events that wait
 * to be sent. Each test makes its own trail, so nothing carries over between them. The checks pin
 * the limits of these lists, which recordings the capture switch holds back, and how sent entries
 * are taken out by ordinal.
 */
#include "QuillonKit/Reports/ReportTrail.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

namespace {

// One fixed time is handed to each recording, so the order the tests expect comes from the order
// of the calls and not from the timestamps.
const QString at = QStringLiteral("2026-03-02T09:00:00.000Z");

QStringList types(const std::vector<ReportTrail::Waiting<SessionEventEntry>>& events)
{
    QStringList out;
    for (const auto& event : events)
        out.append(event.entry.eventType);
    return out;
}

QStringList messages(const std::vector<ReportBreadcrumb>& crumbs)
{
    QStringList out;
    for (const auto& crumb : crumbs)
        out.append(crumb.message);
    return out;
}

} // namespace

class ReportTrailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSameScreenTwiceIsOneRecentScreenButTwoViews()
    {
        ReportTrail trail;
        trail.trackScreenView(u"Home"_qs, true, at);
        trail.trackScreenView(u"Home"_qs, true, at);
        QCOMPARE(trail.recentScreens(), QStringList{u"Home"_qs});
        QCOMPARE(messages(trail.lastCrumbs(50)), (QStringList{u"Screen: Home"_qs, u"Screen: Home"_qs}));
        QCOMPARE(types(trail.waitingEvents()), (QStringList{u"screen_view"_qs, u"screen_view"_qs}));
        QCOMPARE(trail.waitingEvents().at(0).entry.eventData, (QMap<QString, QString>{{u"screen"_qs, u"Home"_qs}}));
        QCOMPARE(trail.waitingEvents().at(0).entry.screenRoute, std::optional<QString>(u"Home"_qs));
    }

    // Eleven views, S0 to S10, are one more than the list holds. S0 is left out of the expected
    // list because it has to be pushed out, which leaves S1 to S10 with the oldest first.
    void recentScreensKeepTheLastTen()
    {
        ReportTrail trail;
        QStringList expected;
        for (int i = 0; i < 11; ++i) {
            trail.trackScreenView(QStringLiteral("S%1").arg(i), true, at);
            if (i > 0)
                expected.append(QStringLiteral("S%1").arg(i));
        }
        QCOMPARE(trail.recentScreens(), expected);
        QCOMPARE(trail.currentScreenName(), std::optional<QString>(u"S10"_qs));
    }

    // With capture off both calls return false and leave no crumb or event. The screen name and
    // the recent screens are still updated, so turning capture off must not skip that part of
    // trackScreenView.
    void switchedOffCaptureRecordsNothing()
    {
        ReportTrail trail;
        QVERIFY(!trail.trackScreenView(u"Home"_qs, false, at));
        QVERIFY(!trail.trackTap(u"Home"_qs, false, at));
        QCOMPARE(trail.currentScreenName(), std::optional<QString>(u"Home"_qs));
        QCOMPARE(trail.recentScreens(), QStringList{u"Home"_qs});
        QVERIFY(trail.lastCrumbs(50).empty());
        QVERIFY(trail.waitingBreadcrumbs().empty());
        QVERIFY(trail.waitingEvents().empty());
    }

    void aTapNamesItsScreenOnlyWhenGiven()
    {
        ReportTrail trail;
        trail.trackTap(u"Cart"_qs, true, at);
        trail.trackTap(std::nullopt, true, at);
        QCOMPARE(messages(trail.lastCrumbs(50)), (QStringList{u"Tap on Cart"_qs, u"Tap"_qs}));
        // Even the tap that named Cart leaves its crumb's screen empty; the name shows up in the
        // message only.
        QCOMPARE(trail.lastCrumbs(50).at(0).screen, std::nullopt);
        QVERIFY(trail.waitingEvents().at(1).entry.eventData.isEmpty());
        QCOMPARE(trail.waitingEvents().at(1).entry.screenRoute, std::nullopt);
    }

    void aTaskCompletesOnce()
    {
        ReportTrail trail;
        QVERIFY(trail.completeTask(u"t-1"_qs, at));
        QVERIFY(!trail.completeTask(u"t-1"_qs, at));
        QCOMPARE(messages(trail.lastCrumbs(50)), QStringList{u"Task complete: t-1"_qs});
    }

    // The two limits differ. Of the messages 0 to 200, the waiting list drops only 0 and starts at
    // 1, while the trail keeps the last fifty, 151 to 200. Asking for 1000 crumbs gives those
    // fifty, and asking for 0 gives none.
    void theTrailKeepsFiftyWhileTwoHundredWait()
    {
        ReportTrail trail;
        for (int i = 0; i < 201; ++i)
            trail.recordBreadcrumb(u"user_action"_qs, QString::number(i), std::nullopt, at);
        const auto waiting = trail.waitingBreadcrumbs();
        QCOMPARE(waiting.size(), std::size_t(200));
        QCOMPARE(waiting.front().entry.message, u"1"_qs);
        const auto crumbs = trail.lastCrumbs(1000);
        QCOMPARE(crumbs.size(), std::size_t(50));
        QCOMPARE(crumbs.front().message, u"151"_qs);
        QCOMPARE(crumbs.back().message, u"200"_qs);
        QVERIFY(trail.lastCrumbs(0).empty());
        QCOMPARE(messages(trail.lastCrumbs(2)), (QStringList{u"199"_qs, u"200"_qs}));
    }

    // The views A, A, B, A collapse to A, B, A: only neighbours are merged, so a return to A stays
    // visible. A limit keeps the end of the path, so 2 gives B, A.
    void theNavigationPathDropsEqualNeighbours()
    {
        ReportTrail trail;
        for (const QString& screen : {u"A"_qs, u"A"_qs, u"B"_qs, u"A"_qs})
            trail.trackScreenView(screen, true, at);
        trail.recordBreadcrumb(u"navigation"_qs, u"no screen"_qs, std::nullopt, at);
        // The kind is matched with its case, so this crumb adds no C to the path although it names
        // a screen. The crumb before it has the right kind but no screen, and is left out as well.
        trail.recordBreadcrumb(u"Navigation"_qs, u"other kind"_qs, u"C"_qs, at);
        QCOMPARE(trail.navigationPath(30), (QStringList{u"A"_qs, u"B"_qs, u"A"_qs}));
        QCOMPARE(trail.navigationPath(2), (QStringList{u"B"_qs, u"A"_qs}));
    }

    void aFlushRemovesOnlyWhatItSent()
    {
        ReportTrail trail;
        trail.recordBreadcrumb(u"user_action"_qs, u"one"_qs, std::nullopt, at);
        trail.recordBreadcrumb(u"user_action"_qs, u"two"_qs, std::nullopt, at);
        // A copy taken at this moment: it stays at two entries when the third is recorded, so its
        // last ordinal marks exactly what was sent.
        const auto sent = trail.waitingBreadcrumbs();
        // Recorded while the upload was on its way.
        trail.recordBreadcrumb(u"user_action"_qs, u"three"_qs, std::nullopt, at);
        trail.breadcrumbsSent(sent.back().ordinal);
        const auto left = trail.waitingBreadcrumbs();
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(left.front().entry.message, u"three"_qs);
    }
};

TAVRIN_TEST(ReportTrailTest)
#include "ReportTrailTest.moc"
