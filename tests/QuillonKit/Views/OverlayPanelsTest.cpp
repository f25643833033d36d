/*
 * Tests three overlay widgets: the tour of cards, the panel of assigned tasks and the session
 * details. The tour just takes a callback to run when it ends. The other two work through calls
 * scripted by a shared OverlayScript, which the test goes on changing after the widget is built to
 * decide what the next load, send or snapshot gives. The script also logs calls, so a test can
 * check how often a widget asked as well as what it shows. Loads finish through the event loop, so
 * results are awaited before they are read.
 */
#include "QuillonKit/Views/Overlay/QVNSessionDetailsView.h"
#include "QuillonKit/Views/Overlay/QVNTaskTrackingPanel.h"
#include "QuillonKit/Views/Overlay/QVNWidgetTour.h"
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// The id feeds the other texts: "a" gives "preset-a" and "Task a", so tasks with different ids can
// be told apart.
AssignedTask assignedTask(const QString& id, const QString& status)
{
    return {id, u"preset-"_qs + id, status, u"Task "_qs + id};
}

// Gives null when the task has no button. Tests use that to check for completed tasks and for rows
// that were removed.
QPushButton* taskButton(QWidget& panel, const QString& id)
{
    return panel.findChild<QPushButton*>(u"qvn_task_button_"_qs + id);
}

// Joins each label's accessible name and its text, as in "Taps=1234", so one string checks both.
// The order is that of the view's child widgets, and the first two places are read by index below.
QStringList detailValues(QWidget& view)
{
    QStringList values;
    for (QLabel* label : view.findChildren<QLabel*>(u"qvn_detail_value"_qs))
        values << label->accessibleName() + u'=' + label->text();
    return values;
}

} // namespace

class OverlayPanelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    void cleanup() { endOverlayTest(); }

    void theTourWalksItsCardsInTheKitsLanguage_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("skip");
        // Titles and buttons are looked up by card number, so a further card needs an entry in
        // both lists of both rows.
        QTest::newRow("English") << false
                                 << QStringList{u"Your tester button"_qs, u"Speak the bug"_qs,
                                                u"Screenshot included"_qs}
                                 << QStringList{u"Next"_qs, u"Next"_qs, u"Let's go"_qs} << u"Skip"_qs;
        QTest::newRow("German") << true
                                << QStringList{u"Dein Tester-Knopf"_qs, u"Sprich den Bug"_qs,
                                               u"Screenshot inklusive"_qs}
                                << QStringList{u"Weiter"_qs, u"Weiter"_qs, u"Los geht's"_qs} << u"Überspringen"_qs;
    }
    void theTourWalksItsCardsInTheKitsLanguage()
    {
        QFETCH(bool, german);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, buttons);
        QFETCH(QString, skip);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        // Declared before the tour because the callback holds a reference to it.
        int done = 0;
        QVNWidgetTour tour([&done] { ++done; });
        tour.show();
        // Looked up once and clicked on each card, so the tour has to keep this button and change
        // its text instead of replacing it.
        auto* next = tour.findChild<QPushButton*>(u"qvn_tour_next"_qs);
        QCOMPARE(tour.findChild<QPushButton*>(u"qvn_tour_skip"_qs)->text(), skip);
        // The click at the end of each pass leads to the next card, whose number the next pass
        // checks. The click on the last card runs the callback instead.
        for (int card = 0; card < QVNWidgetTour::cardCount; ++card) {
            QCOMPARE(tour.page(), card);
            QCOMPARE(tour.findChild<QLabel*>(u"qvn_tour_title"_qs)->text(), titles[card]);
            QCOMPARE(next->text(), buttons[card]);
            // The marks show the position: the current card's mark is 18 wide and the others are
            // 6. On card 1 the widths are 6, 18 and so on.
            for (int mark = 0; mark < QVNWidgetTour::cardCount; ++mark)
                QCOMPARE(tour.findChild<QWidget*>(u"qvn_tour_mark_"_qs + QString::number(mark))->width(),
                         mark == card ? 18 : 6);
            // Checked before each click, so a callback that ran on an earlier card is caught there
            // and not just in the final count.
            QCOMPARE(done, 0);
            if (card == 1)
                QVERIFY(saveShot(tour, german ? u"tour-card-2-de"_qs : u"tour-card-2-en"_qs));
            next->click();
        }
        // "Let's go" ends the tour once and stays on the last card.
        QCOMPARE(done, 1);
        QCOMPARE(tour.page(), QVNWidgetTour::cardCount - 1);
    }

    // On a desktop the button is clicked, in either language.
    void theTourSaysClickOnADesktop_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("English") << false << u"Click here whenever something catches your eye"_qs;
        QTest::newRow("German") << true << u"Klicke hier, sobald dir etwas auffällt"_qs;
    }
    void theTourSaysClickOnADesktop()
    {
        QFETCH(bool, german);
        QFETCH(QString, beginning);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        QVNWidgetTour tour([] {});
        // The tour is never shown here, so the text has to be in place once the constructor is
        // done.
        const QString body = tour.findChild<QLabel*>(u"qvn_tour_body"_qs)->text();
        QVERIFY2(body.startsWith(beginning), qPrintable(body));
        // The wording for touch screens must not turn up later in the text either, which the check
        // of the beginning alone would miss.
        QVERIFY(!body.contains(u"Tap"_qs) && !body.contains(u"Tippe"_qs));
    }

    void skipEndsTheTourAtOnce()
    {
        int done = 0;
        QVNWidgetTour tour([&done] { ++done; });
        tour.findChild<QPushButton*>(u"qvn_tour_skip"_qs)->click();
        QCOMPARE(done, 1);
        // Skipping runs the callback without walking on through the remaining cards.
        QCOMPARE(tour.page(), 0);
    }

    void theTaskPanelShowsTheServicesTasksAndButtons()
    {
        // The script is shared with the panel's calls, so changes made to it further down are what
        // the panel meets on its next call.
        auto script = std::make_shared<OverlayScript>();
        // One task for each status: "assigned" offers Start, "in_progress" offers Done, and
        // "completed" has a status text but no button.
        script->tasks.tasks = {assignedTask(u"a"_qs, u"assigned"_qs), assignedTask(u"b"_qs, u"in_progress"_qs),
                               assignedTask(u"c"_qs, u"completed"_qs)};
        script->tasks.total = 3;
        script->tasks.completed = 1;
        QVNTaskTrackingPanel panel(scriptedOverlayCalls(script));
        panel.resize(360, 300);
        panel.show();
        QTRY_VERIFY(panel.loaded());
        QCOMPARE(panel.findChild<QLabel*>(u"qvn_tasks_header"_qs)->text(), u"1 of 3 done"_qs);
        QCOMPARE(taskButton(panel, u"a"_qs)->text(), u"Start"_qs);
        QCOMPARE(taskButton(panel, u"b"_qs)->text(), u"Done"_qs);
        QVERIFY(!taskButton(panel, u"c"_qs));
        QCOMPARE(panel.findChild<QLabel*>(u"qvn_task_status_c"_qs)->text(), u"Completed"_qs);
        QCOMPARE(panel.findChild<QLabel*>(u"qvn_task_status_a"_qs)->text(), u"Assigned"_qs);
        QVERIFY(!panel.findChild<QLabel*>(u"qvn_tasks_empty"_qs)->isVisible());
        // The rows are filled in after the panel was shown, so the picture waits until they are on
        // screen.
        QTRY_VERIFY(panel.findChild<QLabel*>(u"qvn_task_status_c"_qs)->isVisible());
        QVERIFY(saveShot(panel, u"task-tracking"_qs));

        // The service's next answer is changed before the click. The panel loads again after a
        // send, and that load is what turns the button from Start to Done.
        script->tasks.tasks[0].status = u"in_progress"_qs;
        // Holds the send back until release(), so the state in between can be checked without
        // depending on timing.
        script->sendHold->closed = true;
        taskButton(panel, u"a"_qs)->click();
        // While the start is in flight only its own button is disabled.
        QCOMPARE(panel.busyId(), std::optional<QString>(u"a"_qs));
        QVERIFY(!taskButton(panel, u"a"_qs)->isEnabled());
        QVERIFY(taskButton(panel, u"b"_qs)->isEnabled());
        script->sendHold->release();
        QTRY_VERIFY(!panel.busyId());
        // Exactly one start was sent, for task a. The filter leaves out the loads that are logged
        // in the same list.
        QCOMPARE(script->calls.filter(u"start:"_qs), QStringList{u"start:a"_qs});
        QCOMPARE(taskButton(panel, u"a"_qs)->text(), u"Done"_qs);
    }

    void aFailedSendReloadsTheUnchangedStatus()
    {
        auto script = std::make_shared<OverlayScript>();
        script->tasks.tasks = {assignedTask(u"a"_qs, u"assigned"_qs)};
        script->tasks.total = 1;
        script->taskSendFails = true;
        QVNTaskTrackingPanel panel(scriptedOverlayCalls(script));
        panel.show();
        QTRY_VERIFY(panel.loaded());
        // Counted before the click, so the check below measures the one extra load and does not
        // depend on how many came before.
        const qsizetype loads = script->calls.count(u"tasks"_qs);
        taskButton(panel, u"a"_qs)->click();
        QTRY_VERIFY(!panel.busyId());
        // A send that fails is followed by a load as well, so the panel shows what the service
        // holds and not what the click hoped for.
        QCOMPARE(script->calls.count(u"tasks"_qs), loads + 1);
        QVERIFY(taskButton(panel, u"a"_qs)->isEnabled());
        // The script still says "assigned", so the button offers Start again and can be pressed
        // for another try.
        QCOMPARE(taskButton(panel, u"a"_qs)->text(), u"Start"_qs);
    }

    void theEmptyTextShowsWithoutTasks_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("header");
        // The header is shown for a load that succeeded with no tasks, as "0 of 0 done". After a
        // failed load or without a kit there are no figures to show, so it stays hidden.
        QTest::newRow("no tasks") << true << false << true;
        QTest::newRow("load fails") << true << true << false;
        QTest::newRow("no kit") << false << false << false;
    }
    void theEmptyTextShowsWithoutTasks()
    {
        QFETCH(bool, hasKit);
        QFETCH(bool, fails);
        QFETCH(bool, header);
        auto script = std::make_shared<OverlayScript>();
        script->hasKit = hasKit;
        QVNTaskTrackingPanel panel(scriptedOverlayCalls(script));
        panel.show();
        // This first load runs against the untouched script. loaded() has to become true without a
        // kit too, or that row would time out here.
        QTRY_VERIFY(panel.loaded());
        script->tasks.tasks = {assignedTask(u"a"_qs, u"assigned"_qs)};
        script->tasks.total = 1;
        script->tasksFail = fails;
        // The good load in the middle matters: without rows on screen first, their removal by the
        // failed load could not be seen.
        if (hasKit && fails) {
            // A load that fails after a good one removes the rows.
            script->tasksFail = false;
            panel.load();
            QTRY_VERIFY(taskButton(panel, u"a"_qs));
            script->tasksFail = true;
            panel.load();
            QTRY_VERIFY(!taskButton(panel, u"a"_qs));
        } else if (hasKit) {
            // Undoes the task set above, so this row's second load finds an empty list again.
            script->tasks = {};
            panel.load();
        }
        auto* empty = panel.findChild<QLabel*>(u"qvn_tasks_empty"_qs);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), u"No tasks assigned"_qs);
        QCOMPARE(panel.findChild<QLabel*>(u"qvn_tasks_header"_qs)->isVisible(), header);
        if (header)
            QCOMPARE(panel.findChild<QLabel*>(u"qvn_tasks_header"_qs)->text(), u"0 of 0 done"_qs);
        // The failing row loads three times: on showing, then the good load, then the failing one.
        // The row without tasks loads twice. Without a kit the call must not be made at all, which
        // gives 0.
        QCOMPARE(script->calls.count(u"tasks"_qs), hasKit ? qsizetype(fails ? 3 : 2) : 0);
    }

    void sessionDetailsShowTheSnapshotTakenOnShowing_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("session");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("idLine");
        QTest::addColumn<QString>("timeLine");
        // 754 seconds are 12 times 60 plus 34, hence "12 min 34 s".
        QTest::newRow("running") << false << true << qint64(754) << u"Session id=s-42"_qs
                                 << u"Paid time=12 min 34 s"_qs;
        // Just under a minute still shows the minutes, as 0.
        QTest::newRow("not started") << false << false << qint64(59) << u"Session id=not started"_qs
                                     << u"Paid time=0 min 59 s"_qs;
        // Minutes are not turned into hours, so 3600 seconds read "60 min 0 s". The label in front
        // is translated, while "not started" is the same in both languages.
        QTest::newRow("nicht gestartet") << true << false << qint64(3600) << u"Sitzungs-ID=not started"_qs
                                         << u"Bezahlte Zeit=60 min 0 s"_qs;
    }
    void sessionDetailsShowTheSnapshotTakenOnShowing()
    {
        QFETCH(bool, german);
        QFETCH(bool, session);
        QFETCH(qint64, seconds);
        QFETCH(QString, idLine);
        QFETCH(QString, timeLine);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        auto script = std::make_shared<OverlayScript>();
        // The session id stays unset unless the row has a session, and the view shows "not
        // started" in its place.
        SessionSnapshot snapshot;
        if (session)
            snapshot.sessionId = u"s-42"_qs;
        snapshot.foregroundSeconds = seconds;
        snapshot.taps = 1234;
        snapshot.feedbackCount = 2;
        script->snapshot = snapshot;
        QVNSessionDetailsView view(scriptedOverlayCalls(script));
        view.show();
        // The snapshot arrives some time after show(), and the labels are read only once it is
        // there.
        QTRY_VERIFY(view.snapshot());
        QStringList values = detailValues(view);
        QCOMPARE(values.value(0), idLine);
        QCOMPARE(values.value(1), timeLine);
        QVERIFY2(values.contains(german ? u"Tipps=1234"_qs : u"Taps=1234"_qs), qPrintable(values.join(u'|')));
        // Pins the number of details, so a line that is added or lost has to be reflected here.
        QCOMPARE(values.size(), 9);
        if (!german && session) {
            QTRY_VERIFY(view.findChild<QLabel*>(u"qvn_detail_value"_qs)->isVisible());
            QVERIFY(saveShot(view, u"session-details"_qs));
        }
        // Counted on: the figures stay as they were while the view stays open.
        script->snapshot->taps = 2000;
        // Gives the view a chance to handle pending events, so a refresh queued by the change
        // would show up before the next check.
        QCoreApplication::processEvents();
        QVERIFY(detailValues(view).contains(german ? u"Tipps=1234"_qs : u"Taps=1234"_qs));
        // Hiding and showing again is what takes a new snapshot, so the changed figure of 2000
        // appears now.
        view.hide();
        view.show();
        QTRY_VERIFY(detailValues(view).contains(german ? u"Tipps=2000"_qs : u"Taps=2000"_qs));
    }

    void sessionDetailsWithoutAKitAreEmpty()
    {
        auto script = std::make_shared<OverlayScript>();
        script->hasKit = false;
        // A snapshot is available in the script, so it is the missing kit alone that keeps the
        // view empty.
        script->snapshot = SessionSnapshot{};
        QVNSessionDetailsView view(scriptedOverlayCalls(script));
        view.show();
        // Asks for the snapshot directly as well, so the result does not depend on whether the
        // showing has already tried. No labels may be built, not even ones without values.
        view.takeSnapshot();
        QVERIFY(!view.snapshot());
        QVERIFY(view.findChildren<QLabel*>().isEmpty());
    }
};

TAVRIN_TEST(OverlayPanelsTest)
#include "OverlayPanelsTest.moc"
