// The reports part made without a kit: what the tester does goes into the trail and the counters
// it is handed, shared with the weekly submission, and the session's figures read the session's
// count of reports.

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitReports.h"
#include "tests/QuillonKit/PartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

using Doing = std::function<void(QuillonKitReports&)>;

// The reports part gets the fixture's own trail and metrics, so a test can read from the rig what
// the part wrote. Calls is declared first because reports is built from it.
struct ReportsRig : PartFixture {
    explicit ReportsRig(bool syncSessions = false) : PartFixture(syncSessions) {}
    HeldTokenCalls calls{shared.config(), transport, session.token()};
    QuillonKitReports reports{shared, calls, session, trail, metrics};
};

} // namespace

// Lets QtTest carry the function type in a data column. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace and before the first use of the column.
Q_DECLARE_METATYPE(Doing)

class KitReportsPartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatTheTesterDoesGoesIntoTheSharedCounters_data()
    {
        QTest::addColumn<Doing>("doing");
        QTest::addColumn<qint64>("screenViews");
        QTest::addColumn<QStringList>("screenNames");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<qint64>("crashes");
        // Three views of two screens: each view counts, giving 3, but a name is listed once, in
        // the order first seen. The second Inbox therefore adds to the count and not to the list.
        QTest::newRow("screens") << Doing([](QuillonKitReports& r) {
            r.trackScreenView(u"Inbox"_qs);
            r.trackScreenView(u"Settings"_qs);
            r.trackScreenView(u"Inbox"_qs);
        }) << qint64(3) << QStringList{u"Inbox"_qs, u"Settings"_qs}
                                 << qint64(0) << qint64(0);
        // An error raises its own counter and leaves the single screen view and the crash count
        // alone.
        QTest::newRow("error") << Doing([](QuillonKitReports& r) {
            r.trackScreenView(u"Inbox"_qs);
            r.trackError(u"boom"_qs, std::nullopt);
        }) << qint64(1) << QStringList{u"Inbox"_qs}
                               << qint64(1) << qint64(0);
        // A crash is not also counted as an error, and with no screen viewed the list of names
        // stays empty.
        QTest::newRow("crash") << Doing([](QuillonKitReports& r) { r.trackCrash(u"fault"_qs, u"frame 0"_qs); })
                               << qint64(0) << QStringList{} << qint64(0) << qint64(1);
    }
    void whatTheTesterDoesGoesIntoTheSharedCounters()
    {
        QFETCH(Doing, doing);
        QFETCH(qint64, screenViews);
        QFETCH(QStringList, screenNames);
        QFETCH(qint64, errors);
        QFETCH(qint64, crashes);
        // Sessions synced: nothing is filed behind the test's back.
        ReportsRig rig(true);
        // The action and the snapshot run in the same task, so the figures are taken straight
        // after the action.
        const SessionSnapshot snapshot = rig.onKit([&]() -> QCoro::Task<SessionSnapshot> {
            doing(rig.reports);
            co_return rig.reports.sessionSnapshot();
        });
        QCOMPARE(rig.metrics.totalScreenViews, screenViews);
        QCOMPARE(rig.metrics.screenNames, screenNames);
        QCOMPARE(rig.metrics.errors, errors);
        QCOMPARE(rig.metrics.crashes, crashes);
        QCOMPARE(snapshot.screenViews, screenViews);
        QCOMPARE(snapshot.errors, errors);
        // Both rows with names end on Inbox. In the first row that differs from the last listed
        // name, Settings, so the current screen cannot be read off the list. The crash row never
        // set a screen and is left out.
        if (!screenNames.isEmpty())
            QCOMPARE(rig.trail.currentScreenName(), std::optional<QString>(u"Inbox"_qs));
        // Compares addresses: the part must hand out the very trail it was given, not an equal
        // copy.
        QCOMPARE(&rig.reports.trail(), &rig.trail);
    }

    void theFiguresReadTheSessionsCountOfReports()
    {
        ReportsRig rig;
        const SessionSnapshot snapshot = rig.onKit([&]() -> QCoro::Task<SessionSnapshot> {
            auto start = rig.session.startSession();
            co_await start;
            // The reports are counted on the session directly, without passing through the reports
            // part. A snapshot of 2 thus shows that the figure is read from the session and not
            // kept a second time.
            rig.session.countReport(1);
            rig.session.countReport(1);
            co_return rig.reports.sessionSnapshot();
        });
        QCOMPARE(snapshot.bugsReported, 2);
        QCOMPARE(snapshot.sessionId, rig.session.currentSessionId());
    }
};

TAVRIN_TEST(KitReportsPartTest)
#include "KitReportsPartTest.moc"
