/*
 * Attaches the feedback overlay to a host window and checks what its button, menu, sheets, notices
 * and banner do when they are tapped, dragged, hidden or left without a ready tester. HostRig
 * joins a window to an OverlayRig, whose script answers the kit's calls and whose clock moves only
 * when a test releases it. Scripted answers count from the next call on, so a test sets them, asks
 * for a refresh and lets it settle before it looks. A menu row acts a moment after the menu
 * closes, and sheets come and go through the event loop, which is why many checks wait.
 */
#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/Views/Overlay/QVNBugNewsBanner.h"
#include "QuillonKit/Views/Overlay/QVNFeedbackOverlay.h"
#include "QuillonKit/Views/Overlay/QVNOverlayButton.h"
#include "QuillonKit/Views/Overlay/QVNOverlayMenu.h"
#include "QuillonKit/Views/Overlay/QVNOverlaySheets.h"
#include "QuillonKit/Views/Overlay/QVNWidgetTour.h"
#include "QuillonKit/Views/QVNBugReportPresenter.h"
#include "QuillonKit/Views/QVNVoiceBugPresenter.h"
#include "tests/QuillonKit/FakeAudioInput.h"
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/QuillonKit/TickedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

// Lets the enum travel through the QVariant cells of the test tables. The macro has to stand
// outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tavrin::quillon::OverlaySheet)

namespace {

// The overlay over an 800 × 600 host window, its model on the rig's scripted calls.
struct HostRig {
    // Declared before `host`, so it is destroyed after it: the kit, the script and the clock are
    // still there while the window goes.
    OverlayRig rig;
    QWidget host;
    QVNFeedbackOverlay* overlay = nullptr;

    // `before` readies the host before the overlay comes (a presenter of the test's own).
    explicit HostRig(OverlayOptions options = {}, bool tourSeen = true,
                     const std::function<void(QWidget&, QVNKitContext&)>& before = {})
        : rig(options, tourSeen)
    {
        host.setObjectName(QStringLiteral("host"));
        host.resize(800, 600);
        auto* content = new QLabel(QStringLiteral("The host's own content"), &host);
        content->move(20, 20);
        if (before)
            before(host, rig.kit);
        // Comes after the hook and before show(): a presenter the hook attached is already on the
        // host when the overlay is made, and the overlay is there to notice the window's
        // activation.
        overlay = QVNFeedbackOverlay::attach(host, rig.kit, options, QVNChannel::beta, rig.parts());
        host.show();
        // The window's activation tells the overlay that the application is active; let it
        // arrive before the test counts calls.
        active = QTest::qWaitForWindowActive(&host);
        HeldClock::settle();
    }
    // False if the window system never activated the window in time. The constructor does not fail
    // over it; a test that depends on activation has to check it.
    bool active = false;
    QVNFeedbackOverlayModel& model() { return overlay->model(); }
    QVNOverlayButton* button() { return overlay->button(); }
    // QRect::center() rounds down for even sides: from 0 with a side of 80 it gives 39. Adding one
    // gives 40, the true middle.
    QPoint buttonCentre() { return button()->geometry().center() + QPoint(1, 1); }
    QPushButton* row(const char* name) { return host.findChild<QPushButton*>(QString::fromLatin1(name)); }
    // This toggles, so the menu has to be closed before the call; a second call would close it and
    // fail the check. QVERIFY leaves just this helper, and the calling test runs on.
    void openMenu()
    {
        model().shortcutToggleMenu();
        QVERIFY(overlay->menu()->isVisible());
    }
    void chooseRow(const char* name)
    {
        QPushButton* found = row(name);
        // Returns before the null pointer is used if the row is missing.
        QVERIFY2(found, name);
        found->click();
        // The row's action is delayed; without this step the sheet would not have been asked for
        // yet.
        rig.afterRow();
    }
    // A plain view in a sheet's slot, with a button that ends it.
    void giveView(OverlaySheet sheet)
    {
        // The overlay calls this function when the sheet opens and passes in what ends it, here
        // tied to the button's click. It lets a test follow a sheet from opening to closing
        // without the kit's real view and its calls.
        overlay->sheets().setView(sheet, [](std::function<void()> close) {
            auto* view = new QPushButton(QStringLiteral("Done here"));
            view->setObjectName(QStringLiteral("test_sheet_done"));
            QObject::connect(view, &QPushButton::clicked, view, close);
            return view;
        });
    }
};

// A pointer press on `widget` at `at`, then moves and the release by a distance from the
// press, in screen coordinates that do not follow the widget as it moves.
struct Pointer {
    QWidget* widget;
    QPoint at;
    QPoint origin;

    Pointer(QWidget* pressed, QPoint local) : widget(pressed), at(local), origin(pressed->mapToGlobal(local))
    {
        send(QEvent::MouseButtonPress, QPoint(), Qt::LeftButton, Qt::LeftButton);
    }
    // A move carries no button of its own but lists the left one as held, as Qt reports a drag.
    void moveBy(QPoint delta) { send(QEvent::MouseMove, delta, Qt::NoButton, Qt::LeftButton); }
    void releaseAt(QPoint delta) { send(QEvent::MouseButtonRelease, delta, Qt::LeftButton, Qt::NoButton); }
    void send(QEvent::Type type, QPoint delta, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint global = origin + delta;
        // The local position is worked out anew for each event, since the button moves under the
        // pointer. After a press at (40, 40), a move by (-200, -100) arrives as (-160, -60); once
        // the button has followed, the same screen point is (40, 40) again.
        QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        // sendEvent() returns after the widget has handled the event, so a test may check the
        // effect on the next line, and the event can live on the stack.
        QApplication::sendEvent(widget, &event);
    }
};

} // namespace

class FeedbackOverlayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    void cleanup() { endOverlayTest(); }

    void aStoreBuildLeavesTheHostAlone()
    {
        OverlayRig rig;
        QWidget host;
        // Counts children at all depths, so an object left behind anywhere below the host would
        // show, not just a widget on top.
        const auto before = host.findChildren<QObject*>().size();
        QCOMPARE(QVNFeedbackOverlay::attach(host, rig.kit, {}, QVNChannel::store, rig.parts()), nullptr);
        QCOMPARE(host.findChildren<QObject*>().size(), before);
    }

    void theButtonSitsAtItsSpotAndFollowsTheHostsSize()
    {
        OverlayOptions options;
        options.insets = {100, 16, 100, 16};
        HostRig view(options);
        QVERIFY(view.button()->isVisible());
        // The centre keeps 28 from the edge of the inset area: 800 - 16 - 28 = 756 across and 600
        // - 100 - 28 = 472 down.
        QCOMPARE(view.button()->geometry().center() + QPoint(1, 1), QPoint(756, 472));
        view.host.resize(400, 300);
        // In a smaller window the spot is only pushed inside, without the insets: 400 - 28 = 372
        // and 300 - 28 = 272. The chosen spot is not overwritten by that, so the old size brings
        // back (756, 472).
        QCOMPARE(view.button()->geometry().center() + QPoint(1, 1), QPoint(372, 272));
        view.host.resize(800, 600);
        QCOMPARE(view.button()->geometry().center() + QPoint(1, 1), QPoint(756, 472));
        QVERIFY(saveShot(view.host, u"overlay-button"_qs));
    }

    void aDragMovesTheButtonAndKeepsItInside()
    {
        HostRig view;
        QVNOverlayButton* button = view.button();
        const QPoint start = view.buttonCentre();
        Pointer pointer(button, QPoint(40, 40));
        pointer.moveBy(QPoint(-200, -100));
        QCOMPARE(view.buttonCentre(), start + QPoint(-200, -100));
        pointer.moveBy(QPoint(-3000, -150));
        pointer.releaseAt(QPoint(-3000, -150));
        // Far beyond the left edge the centre stops at 28. The height is start - 150 and not start
        // - 250, because both moves count from the press.
        QCOMPARE(view.buttonCentre(), QPoint(28, start.y() - 150));
        // A drag is no tap: no menu, no tour.
        QVERIFY(!view.model().layers().expanded());
        QVERIFY(!view.model().anySheetOpen());
    }

    void theFirstTapShowsTheTourAndItsEndOpensTheMenu()
    {
        HostRig view({}, false);
        // Press and release at the same point make a tap. The tour counts as not yet seen in this
        // rig, so the tap leads there and not to the menu.
        Pointer(view.button(), QPoint(40, 40)).releaseAt(QPoint());
        QDialog* sheet = view.overlay->sheets().dialog(OverlaySheet::tour);
        QVERIFY(sheet && sheet->isVisible());
        auto* tour = sheet->findChild<QVNWidgetTour*>();
        QVERIFY(tour);
        QVERIFY(saveShot(*sheet, u"overlay-tour"_qs));
        // One click for each card: the last click ends the tour instead of turning to another
        // card.
        for (int card = 0; card < QVNWidgetTour::cardCount; ++card)
            sheet->findChild<QPushButton*>(u"qvn_tour_next"_qs)->click();
        QTRY_VERIFY(!view.overlay->sheets().dialog(OverlaySheet::tour));
        QVERIFY(view.model().layers().expanded());
        QVERIFY(view.overlay->menu()->isVisible());
        QVERIFY(view.rig.defaults.value(u"qvn_widget_tour_seen"_qs).toBool());
        // The tour's end refreshes the counts.
        QCOMPARE(view.rig.count(u"crashes"_qs), 2);
    }

    void closingTheTourOtherwiseMarksItSeenButOpensNoMenu()
    {
        HostRig view({}, false);
        // A click() from automation is a tap as well.
        view.button()->click();
        QDialog* sheet = view.overlay->sheets().dialog(OverlaySheet::tour);
        QVERIFY(sheet);
        // Ends the dialog without going through the cards, as Escape does. The tour is marked as
        // seen all the same, but only finishing it leads on to the menu.
        sheet->reject();
        QTRY_VERIFY(!view.overlay->sheets().dialog(OverlaySheet::tour));
        QVERIFY(!view.model().isOpen(OverlaySheet::tour));
        QVERIFY(!view.model().layers().expanded());
        QVERIFY(view.rig.defaults.value(u"qvn_widget_tour_seen"_qs).toBool());
    }

    void theMenuShowsItsRowsOverADimmedHost()
    {
        OverlayOptions options;
        options.insets = {16, 16, 16, 16};
        HostRig view(options);
        // The overlay already asked for its counts while the rig was built, so the new answers
        // show only after the refresh below.
        view.rig.script->retests = 2;
        view.rig.script->notifications.unreadCount = 12;
        view.rig.script->crashes = 1;
        view.model().counts().refreshCounts();
        HeldClock::settle();
        view.openMenu();
        QVERIFY(view.host.findChild<QWidget*>(u"qvn_overlay_dim"_qs)->isVisible());
        QCOMPARE(view.row("qvn_menu_messages")->accessibleName(), u"Messages (12)"_qs);
        QCOMPARE(view.row("qvn_menu_retests")->accessibleName(), u"My Retests (2)"_qs);
        QCOMPARE(view.row("qvn_menu_crashes")->accessibleName(), u"Send 1 cached crash"_qs);
        QCOMPARE(view.host.findChild<QLabel*>(u"qvn_menu_handle"_qs)->text().contains(u"You are ada"_qs), true);
        QCOMPARE(view.button()->accessibleName(), u"Close QuillonKit menu"_qs);
        const QRect menu = view.overlay->menu()->geometry();
        QVERIFY(view.host.rect().contains(menu));
        // The button reaches 28 above its centre, so this keeps the menu clear of its upper edge.
        QVERIFY2(menu.bottom() < view.button()->geometry().center().y() - 28, "the menu ends above the button");
        QVERIFY(saveShot(view.host, u"overlay-menu"_qs));
        // The dim layer takes clicks beside the menu and closes it; the button's accessible name
        // has to follow the menu's state in both directions.
        QTest::mouseClick(view.host.findChild<QWidget*>(u"qvn_overlay_dim"_qs), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!view.overlay->menu()->isVisible());
        QCOMPARE(view.button()->accessibleName(), u"Open QuillonKit menu"_qs);
    }

    // The menu is as tall as its rows where the window has room for them, and scrolls only where
    // it has not; every row can be reached either way.
    void theMenuScrollsOnlyWhenItsRowsDoNotFit_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("the usual size") << QSize(800, 600) << false;
        QTest::newRow("a small window") << QSize(420, 260) << true;
    }
    void theMenuScrollsOnlyWhenItsRowsDoNotFit()
    {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        OverlayOptions options;
        options.enableTesterDashboard = true;
        HostRig view(options);
        view.rig.script->retests = 2;
        view.rig.script->crashes = 1;
        view.model().counts().refreshCounts();
        HeldClock::settle();
        view.host.resize(window);
        // The window system may apply a new size later, and the menu has to be opened against the
        // final one.
        QTRY_COMPARE(view.host.size(), window);
        view.openMenu();
        // Runs the layout requests still queued, so that the scroll bar and the row positions are
        // settled before they are read.
        QCoreApplication::sendPostedEvents();
        QWidget* menu = view.overlay->menu();
        auto* scroll = menu->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(view.host.rect().contains(menu->geometry()));
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
        QVERIFY(saveShot(view.host, u"overlay-menu-"_qs + QString::fromLatin1(QTest::currentDataTag())));
        const auto rows = menu->findChildren<QPushButton*>();
        // Keeps the loop below from passing on an empty or nearly empty list of rows.
        QVERIFY(rows.size() >= 10);
        for (QPushButton* row : rows) {
            scroll->ensureWidgetVisible(row, 0, 0);
            // The row is mapped into the viewport after scrolling and has to fit in it whole; a
            // row cut off at an edge fails.
            const QRect inView(row->mapTo(scroll->viewport(), QPoint()), row->size());
            QVERIFY2(scroll->viewport()->rect().contains(inView), qPrintable(row->objectName()));
        }
    }

    void eachRowOpensItsSheetAndItsCloseClearsIt_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<OverlaySheet>("sheet");
        QTest::newRow("report") << u"qvn_menu_report_bug"_qs << OverlaySheet::bugReport;
        QTest::newRow("voice") << u"qvn_menu_voice"_qs << OverlaySheet::voice;
        QTest::newRow("feedback") << u"qvn_menu_feedback"_qs << OverlaySheet::feedback;
        QTest::newRow("workboard") << u"qvn_menu_dashboard"_qs << OverlaySheet::dashboard;
        QTest::newRow("retests") << u"qvn_menu_retests"_qs << OverlaySheet::retests;
        QTest::newRow("my bugs") << u"qvn_menu_my_bugs"_qs << OverlaySheet::myBugs;
        QTest::newRow("money") << u"qvn_menu_money"_qs << OverlaySheet::money;
        QTest::newRow("messages") << u"qvn_menu_messages"_qs << OverlaySheet::notifications;
    }
    void eachRowOpensItsSheetAndItsCloseClearsIt()
    {
        QFETCH(QString, row);
        QFETCH(OverlaySheet, sheet);
        OverlayOptions options;
        options.enableTesterDashboard = true;
        HostRig view(options);
        // A plain button stands in for the real view, so the test covers the way from row to sheet
        // and back, not the view's own calls.
        view.giveView(sheet);
        view.openMenu();
        // Clicked directly and not through chooseRow(), which would run the delayed action at once
        // and hide the state in between.
        view.row(row.toLatin1().constData())->click();
        // The menu closes at once; the row's action follows a moment later.
        QVERIFY(!view.overlay->menu()->isVisible());
        QVERIFY(!view.model().isOpen(sheet));
        view.rig.afterRow();
        QTRY_VERIFY(view.model().isOpen(sheet));
        QDialog* dialog = view.overlay->sheets().dialog(sheet);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->objectName(), QVNOverlaySheets::dialogName(sheet));
        // Taken after the sheet has opened, so the difference below holds only the fetches caused
        // by closing it.
        const qsizetype fetchesBefore = view.rig.count(u"notifications:20:unread"_qs);
        // Closable sheets have a close button of their own; the others can end only through the
        // view they hold.
        if (QVNOverlaySheets::isClosable(sheet))
            dialog->findChild<QPushButton*>(u"qvn_sheet_close"_qs)->click();
        else
            dialog->findChild<QPushButton*>(u"test_sheet_done"_qs)->click();
        QTRY_VERIFY(!view.overlay->sheets().dialog(sheet));
        QVERIFY(!view.model().isOpen(sheet));
        QVERIFY(!view.model().anySheetOpen());
        // Only the messages sheet refreshes the counts as it goes.
        QCOMPARE(view.rig.count(u"notifications:20:unread"_qs) - fetchesBefore,
                 sheet == OverlaySheet::notifications ? 1 : 0);
    }

    void eachRowOpensTheKitsOwnView_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<OverlaySheet>("sheet");
        QTest::addColumn<QString>("view");
        QTest::newRow("my bugs") << u"qvn_menu_my_bugs"_qs << OverlaySheet::myBugs
                                 << u"tavrin::quillon::QVNMyBugsView"_qs;
        QTest::newRow("retests") << u"qvn_menu_retests"_qs << OverlaySheet::retests
                                 << u"tavrin::quillon::QVNRetestQueueView"_qs;
        QTest::newRow("messages") << u"qvn_menu_messages"_qs << OverlaySheet::notifications
                                  << u"tavrin::quillon::QVNNotificationsView"_qs;
        QTest::newRow("money") << u"qvn_menu_money"_qs << OverlaySheet::money << u"tavrin::quillon::QVNMyMoneyView"_qs;
        QTest::newRow("workboard") << u"qvn_menu_dashboard"_qs << OverlaySheet::dashboard
                                   << u"tavrin::quillon::QVNTesterDashboardView"_qs;
    }
    void eachRowOpensTheKitsOwnView()
    {
        QFETCH(QString, row);
        QFETCH(OverlaySheet, sheet);
        QFETCH(QString, view);
        OverlayOptions options;
        options.enableTesterDashboard = true;
        HostRig overlay(options);
        overlay.openMenu();
        overlay.chooseRow(row.toLatin1().constData());
        QTRY_VERIFY(overlay.overlay->sheets().dialog(sheet));
        QDialog* dialog = overlay.overlay->sheets().dialog(sheet);
        // Searches the dialog's direct children alone, so the kit's view has to be the sheet's
        // content and not something nested deeper.
        const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(std::any_of(children.begin(), children.end(), [&view](QWidget* child) {
            // The meta-object gives the class name with its namespaces, so the table has to spell
            // it in full.
            return QString::fromLatin1(child->metaObject()->className()) == view;
        }));
        // The view reads the kit the overlay was given, not one of its own finding.
        QTRY_VERIFY(overlay.rig.script->kitAsked > 0);
        QVERIFY(saveShot(*dialog, u"overlay-sheet-"_qs + QVNOverlaySheets::dialogName(sheet)));
        dialog->reject();
        QTRY_VERIFY(!overlay.model().isOpen(sheet));
    }

    void aPresentedDialogEndsItsSheet_data()
    {
        QTest::addColumn<bool>("presents");
        QTest::newRow("a dialog") << true;
        QTest::newRow("nothing shown") << false;
    }
    void aPresentedDialogEndsItsSheet()
    {
        QFETCH(bool, presents);
        HostRig view;
        // The dialog deletes itself when it closes. A QPointer turns null then, where a plain
        // pointer would be left dangling.
        QPointer<QDialog> presented;
        view.overlay->sheets().setPresenter(OverlaySheet::feedback, [&presented, presents](QWidget* host) -> QDialog* {
            // A presenter may answer with null when it has nothing to show. The sheet's state must
            // then be let go, or the overlay would count a sheet as open that nobody can close.
            if (!presents)
                return nullptr;
            presented = new QDialog(host);
            presented->setAttribute(Qt::WA_DeleteOnClose);
            presented->open();
            return presented;
        });
        view.openMenu();
        view.chooseRow("qvn_menu_feedback");
        QTRY_COMPARE(view.model().isOpen(OverlaySheet::feedback), presents);
        if (!presents) {
            // The sheet was asked for, found nothing to show and let its state go.
            QVERIFY(qvnlog::lines().join(u'\n').contains(u"no view for the sheet feedback"_qs));
            QVERIFY(!view.model().anySheetOpen());
            return;
        }
        // The dialog the presenter made is the sheet's dialog itself, not content placed into
        // another one.
        QCOMPARE(view.overlay->sheets().dialog(OverlaySheet::feedback), presented.data());
        presented->reject();
        QTRY_VERIFY(!view.model().isOpen(OverlaySheet::feedback));
        QVERIFY(!view.model().anySheetOpen());
    }

    void endingASessionNeedsOne_data()
    {
        QTest::addColumn<bool>("session");
        QTest::newRow("a session runs") << true;
        QTest::newRow("no session") << false;
    }
    void endingASessionNeedsOne()
    {
        QFETCH(bool, session);
        HostRig view;
        view.rig.script->session = session;
        view.giveView(OverlaySheet::sessionEnd);
        view.openMenu();
        view.chooseRow("qvn_menu_end_session");
        // Without a session the expected value is false and the compare holds at once; the notice
        // checked below is what shows that the row's action has run.
        QTRY_COMPARE(view.model().isOpen(OverlaySheet::sessionEnd), session);
        auto* notice = view.host.findChild<QLabel*>(u"qvn_notice"_qs);
        QCOMPARE(notice->isVisible(), !session);
        if (!session) {
            QCOMPARE(notice->text(), u"No active session to end"_qs);
            QVERIFY(saveShot(view.host, u"overlay-notice"_qs));
            // Moves the held clock by the notice's full time, so its end can be checked without
            // waiting.
            view.rig.clock->release(QVNFeedbackOverlayModel::noticeTime.count());
            QVERIFY(!notice->isVisible());
        }
    }

    void theShortcutsReportAndToggle()
    {
        HostRig view;
        view.giveView(OverlaySheet::bugReport);
        view.host.activateWindow();
        // Key shortcuts work only in the active window, so the keys have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&view.host));
        QTest::keyClick(&view.host, Qt::Key_T, Qt::AltModifier | Qt::ControlModifier);
        QVERIFY(view.model().layers().expanded());
        QTest::keyClick(&view.host, Qt::Key_T, Qt::AltModifier | Qt::ControlModifier);
        QVERIFY(!view.model().layers().expanded());
        QTest::keyClick(&view.host, Qt::Key_B, Qt::AltModifier | Qt::ControlModifier);
        QTRY_VERIFY(view.model().isOpen(OverlaySheet::bugReport));
        // Exactly one entry: the report shortcut asked the gate once, and opening and closing the
        // menu did not ask it.
        QCOMPARE(view.rig.gateScript->calls, QStringList{u"status:stored:unknown"_qs});
    }

    void theReportShortcutDoesNothingWhileASheetIsUp()
    {
        HostRig view;
        view.giveView(OverlaySheet::money);
        // The bug report could open here, so its staying shut comes from the open money sheet and
        // not from a missing view.
        view.giveView(OverlaySheet::bugReport);
        view.openMenu();
        view.chooseRow("qvn_menu_money");
        QTRY_VERIFY(view.model().isOpen(OverlaySheet::money));
        view.model().shortcutReportBug();
        // Gives a wrongly started report the time to appear; checked at once, its absence would
        // prove little.
        HeldClock::settle();
        QVERIFY(!view.model().isOpen(OverlaySheet::bugReport));
        QVERIFY(view.rig.gateScript->calls.isEmpty());
    }

    void aLongPressAsksForASpokenReportAndNeverOpensTheMenu()
    {
        HostRig view;
        view.giveView(OverlaySheet::voice);
        // Starts with the menu open, so the closed menu at the end shows that the long press
        // closes it as well.
        view.openMenu();
        auto* timer = view.button()->findChild<QTimer*>(u"qvn_long_press"_qs);
        Pointer pointer(view.button(), QPoint(40, 40));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Fires the timer's signal by hand to spare the half second. The release that follows must
        // not count as a tap, or it would open the menu.
        QMetaObject::invokeMethod(timer, "timeout");
        pointer.releaseAt(QPoint());
        QTRY_VERIFY(view.model().isOpen(OverlaySheet::voice));
        QVERIFY(!view.model().layers().expanded());
    }

    // A spoken report from the menu takes its picture of the host with the overlay out of it,
    // as a written one does, and the wizard it ends in carries that picture.
    void aSpokenReportCarriesAPictureOfTheHostWithoutTheOverlay()
    {
        auto beats = std::make_shared<Beats>();
        HostRig view({}, true, [beats](QWidget& host, QVNKitContext& kit) {
            QVNVoiceBugInputView::Parts parts;
            // The test holds the other end of `beats`, so the capture waits after hiding the
            // overlay until beat() is called. The hidden state can be checked in that gap.
            parts.voice = {FeedbackViewCalls::live(kit), std::make_shared<FakeAudioInput>(), tickedPacing(beats)};
            QVERIFY(QVNVoiceBugPresenter::attach(&host, kit, QVNChannel::beta, {parts, {}}));
        });
        QVNVoiceBugPresenter* presenter = view.overlay->voiceReport();
        QVERIFY(presenter);
        const QPoint buttonCentre = view.button()->geometry().center();
        view.openMenu();
        view.chooseRow("qvn_menu_voice");
        QTRY_VERIFY(view.model().isOpen(OverlaySheet::voice));
        QVERIFY(view.rig.kit.capture().hidesChrome());
        QVERIFY(!view.button()->isVisible());
        beats->beat(); // the host has redrawn without the overlay
        // The overlay has to be back by the time the wizard is up, which the next two checks hold.
        QTRY_VERIFY(presenter->sheet()); // the picture is encoded off the GUI thread
        QVERIFY(!view.rig.kit.capture().hidesChrome());
        QVERIFY(view.button()->isVisible());
        auto* input = presenter->sheet()->findChild<QVNVoiceBugInputView*>();
        QVERIFY(input);
        QTRY_VERIFY(input->isVisible());
        // With a picture the one-tap reports are offered.
        QVERIFY(input->findChild<QWidget*>(u"qvn_quick_broken"_qs)->isVisible());
        // The first click starts the recording and the second one ends it.
        input->findChild<QAbstractButton*>(u"qvn_voice_record"_qs)->click();
        input->findChild<QAbstractButton*>(u"qvn_voice_record"_qs)->click();
        // No kit is running: the upload fails and offers to fill in by hand.
        QTRY_COMPARE(input->phase(), QVNVoiceRecorder::Phase::error);
        input->findChild<QAbstractButton*>(u"qvn_voice_manual"_qs)->click();
        QVERIFY(input->reviewing());
        QVERIFY(saveShot(*presenter->sheet(), u"overlay-voice-wizard"_qs));

        const std::optional<QByteArray> png = input->draft()->screenshotPNG();
        QVERIFY(png);
        const QImage picture = QImage::fromData(*png, "PNG");
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(tavrin::test::buildDir() + u"/screenshots/quillonkit/overlay-voice-picture.png"_qs));
        // The picture may have more pixels than the window has units. At 1600 pixels for a width
        // of 800 the scale is 2, the expected size 1600 × 1200, and the window's (400, 300) lies
        // at (800, 600).
        const qreal scale = qreal(picture.width()) / view.host.width();
        QCOMPARE(picture.size(), (QSizeF(view.host.size()) * scale).toSize());
        // Where the tester button stands, the host's empty background shows, as it does in the
        // middle of the window.
        QCOMPARE(picture.pixelColor((QPointF(buttonCentre) * scale).toPoint()),
                 picture.pixelColor((QPointF(400, 300) * scale).toPoint()));

        presenter->sheet()->reject();
        QTRY_VERIFY(!view.model().isOpen(OverlaySheet::voice));
        QVERIFY(!presenter->isPresented());
    }

    void nothingShowsWhileTheScreenIsCaptured()
    {
        OverlayOptions options;
        options.insets = {16, 16, 16, 16};
        HostRig view(options);
        view.model().setActionHint(u"Claude is tapping a button"_qs);
        view.model().show(u"Saved"_qs);
        auto* hint = view.host.findChild<QLabel*>(u"qvn_live_action_hint"_qs);
        auto* notice = view.host.findChild<QLabel*>(u"qvn_notice"_qs);
        QVERIFY(hint->isVisible() && notice->isVisible() && view.button()->isVisible());
        QVERIFY(saveShot(view.host, u"overlay-hint-and-notice"_qs));
        // Hides all three layers together. The hint and the notice were seen on screen first, so
        // their absence is a change and not a state they began with.
        view.model().setHidesChrome(true);
        QVERIFY(!hint->isVisible());
        QVERIFY(!notice->isVisible());
        QVERIFY(!view.button()->isVisible());
        view.model().setHidesChrome(false);
        QVERIFY(view.button()->isVisible());
    }

    void theWindowsActivationDrivesThePoll()
    {
        HostRig view;
        // The rest rests on the activation having arrived; otherwise the poll would never have
        // started.
        QVERIFY(view.active);
        QTRY_VERIFY(view.model().polling());
        QCOMPARE(view.rig.count(u"resumed"_qs), 1);
        view.host.hide();
        QVERIFY(!view.model().polling());
        QCOMPARE(view.rig.count(u"paused"_qs), 1);
        const qsizetype fetches = view.rig.count(u"notifications:20:unread"_qs);
        // Moves the clock by one poll interval: a poll still running would fetch now and raise the
        // count.
        view.rig.clock->release(pollMs);
        QCOMPARE(view.rig.count(u"notifications:20:unread"_qs), fetches);
    }

    void aScreenshotOfTheWindowLeavesTheOverlayOut()
    {
        HostRig view;
        QVERIFY(view.button()->isVisible());
        // The flag is set on the kit's capture state and not on the overlay's model, so this
        // covers the link from the one to the other.
        view.rig.kit.capture().setHidesChrome(true);
        QVERIFY(!view.button()->isVisible());
        view.rig.kit.capture().setHidesChrome(false);
        QVERIFY(view.button()->isVisible());
    }

    void theServiceSidesActionsShowAsAHint()
    {
        HostRig view;
        // A tester who is not ready loses the button and the notices but must still see what is
        // being done on the service's side.
        view.rig.setReady(false);
        auto* hint = view.host.findChild<QLabel*>(u"qvn_live_action_hint"_qs);
        view.rig.kit.liveLink().actionHint().show(QVNLiveActionHint::tapText(u"Save"_qs));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QVNLiveActionHint::tapText(u"Save"_qs));
        // No clock is released here: the hint goes by itself in real time, within the five seconds
        // allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), 5000);
    }

    void theKitsNoticesShowInTheNoticeLayer()
    {
        HostRig view;
        auto* notice = view.host.findChild<QLabel*>(u"qvn_notice"_qs);
        // The notice enters through the kit's shared state, not the overlay's model; its colour
        // arrives as a name in the label's style sheet.
        view.rig.kit.ui().show(u"Thanks, ada!"_qs, QVNUIState::green(), QVNUIState::thanksSeconds);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), u"Thanks, ada!"_qs);
        QVERIFY(notice->styleSheet().contains(QVNUIState::green().name()));
        // Not while the tester is not ready.
        view.rig.setReady(false);
        QVERIFY(!notice->isVisible());
    }

    void aNoticeShowsOverItsOwnKitsOverlayAlone()
    {
        HostRig view;
        // A second window with a kit of its own. A notice state shared across kits would make the
        // text appear in both.
        HostRig other;
        auto* notice = view.host.findChild<QLabel*>(u"qvn_notice"_qs);
        auto* otherNotice = other.host.findChild<QLabel*>(u"qvn_notice"_qs);
        view.rig.kit.ui().show(u"Saved"_qs, QVNUIState::green(), QVNUIState::shortNoticeSeconds);
        QVERIFY(notice->isVisible());
        QVERIFY(!otherNotice->isVisible());
    }

    void theBugReportIsTheKitsPresenterUntilItGoes()
    {
        HostRig view;
        // No view is given to the slot here, so the sheet opens the presenter the overlay has by
        // default.
        QVNBugReportPresenter* presenter = view.overlay->bugReport();
        QVERIFY(presenter);
        view.openMenu();
        view.chooseRow("qvn_menu_report_bug");
        QTRY_VERIFY(view.model().isOpen(OverlaySheet::bugReport));
        QVERIFY(presenter->isPresented());
        QTRY_VERIFY(presenter->sheet() && presenter->sheet()->isVisible());
        QVERIFY(saveShot(*presenter->sheet(), u"overlay-bug-report"_qs));
        // Closed from the presenter's side: the overlay has to hear of it and clear its own state,
        // or it would keep a sheet open that is gone.
        presenter->setPresented(false);
        QTRY_VERIFY(!view.model().isOpen(OverlaySheet::bugReport));
        QVERIFY(!view.model().anySheetOpen());
    }

    void notReadyShowsOnlyTheHint()
    {
        HostRig view;
        view.model().setActionHint(u"Claude is typing"_qs);
        view.rig.setReady(false);
        // Sent after the tester stopped being ready, so a new notice has to stay hidden too, not
        // just one already on screen.
        view.model().show(u"Hidden notice"_qs);
        QVERIFY(!view.button()->isVisible());
        QVERIFY(!view.host.findChild<QLabel*>(u"qvn_notice"_qs)->isVisible());
        QVERIFY(view.host.findChild<QLabel*>(u"qvn_live_action_hint"_qs)->isVisible());
        // The shortcut has to be shut off along with the button, or the menu would open with no
        // button to close it.
        QTest::keyClick(&view.host, Qt::Key_T, Qt::AltModifier | Qt::ControlModifier);
        QVERIFY(!view.model().layers().expanded());
    }

    void theBannerHidesBehindTheMenuAndOpensItsNews()
    {
        HostRig view;
        view.giveView(OverlaySheet::retests);
        NotificationsResult news;
        news.unreadCount = 2;
        news.notifications = {notification(u"a"_qs, u"fixed"_qs), notification(u"b"_qs)};
        view.rig.script->notifications = news;
        view.model().counts().updateMessages();
        HeldClock::settle();
        // Looks the banner up anew each time, because a click removes it and a pointer kept from
        // before would no longer be valid.
        const auto banner = [&view] { return view.host.findChild<QAbstractButton*>(u"qvn_bug_news_banner"_qs); };
        QVERIFY(banner() && banner()->isVisible());
        // The first news is on the banner, the second counted as one more.
        auto* shown = qobject_cast<QVNBugNewsBanner*>(banner());
        QVERIFY(shown && shown->lineText().contains(u"Bug a"_qs));
        QVERIFY(saveShot(view.host, u"overlay-banner"_qs));
        view.openMenu();
        QVERIFY(!banner()->isVisible());
        view.model().dimTapped();
        QVERIFY(banner()->isVisible());
        // The menu only hides the banner, but opening its news takes it away at once, while the
        // sheet follows through the event loop.
        banner()->click();
        QVERIFY(!banner());
        QTRY_VERIFY(view.overlay->sheets().dialog(OverlaySheet::retests));
    }
};

TAVRIN_TEST(FeedbackOverlayTest)
#include "FeedbackOverlayTest.moc"
