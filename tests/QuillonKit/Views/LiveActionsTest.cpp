/*
 * Sends JSON action frames to QVNLiveActions::perform against real windows and checks both the
 * answer and what happened in the window. The local perform helper parses the frame and waits for
 * the outcome, which matchedOf reads when the action was done and refusalOf when it was refused.
 * Tests on the shared m_window go through host(), which adds the test's own hint and capture
 * state; the others build their own window and use QVNLiveHost::of. Where a control is at stake,
 * clicks, presses or texts are checked after a refusal, since the answer alone does not prove that
 * nothing was touched.
 */
#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"
#include "QuillonKit/Views/Live/QVNLiveActions.h"
#include "QuillonKit/Views/Live/QVNScreenReader.h"
#include "common/LiveReach.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/Views/LiveReachWindow.h"
#include "tests/QuillonKit/Views/LiveTestWindow.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Text that is not a JSON object gives an empty object rather than an error, so a typing mistake
// in a frame shows up as an unexpected refusal.
QJsonObject frameOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Waits for the task to finish, so a test can use the action like a plain call. The test of menus
// and dialogs awaits the task itself instead, because it has to look at the window at the moment
// the answer arrives.
QVNLiveActionOutcome perform(const QByteArray& json, QVNLiveHost host)
{
    return finish(QVNLiveActions::perform(frameOf(json), std::move(host)));
}

// A done action gives "(done)" instead of an empty text, so a comparison with an expected refusal
// fails readably, and a test can also expect this value for a press that went through.
QString refusalOf(const QVNLiveActionOutcome& outcome)
{
    const auto* refused = std::get_if<QVNLiveActionError>(&outcome);
    return refused ? refused->description() : QStringLiteral("(done)");
}

// The point is in the window's coordinates and may lie outside it: QPoint(-5, -5) becomes x -5 and
// y -5 in the frame.
QByteArray tapAt(QPoint point)
{
    return QStringLiteral(R"({"kind":"tap","target":{"x":%1,"y":%2}})").arg(point.x()).arg(point.y()).toUtf8();
}

// Maps to the top-level window because a tap's point is read from there, not from the widget's
// parent. A button at 20, 20 sized 160 by 40 has its centre at 79, 19 of its own area, which gives
// 99, 39 in the window.
QPoint middleOf(const QWidget* widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

// Gives an empty object when the action was refused or when ok is anything but the boolean true. A
// test that compares a field of the result then fails on the missing value, so the outcome needs
// no check of its own first.
QJsonObject matchedOf(const QVNLiveActionOutcome& outcome)
{
    const auto* done = std::get_if<QJsonObject>(&outcome);
    if (!done || done->value(u"ok") != QJsonValue(true))
        return {};
    return done->value(u"matched").toObject();
}

// Counts the mouse presses that reach the widget it watches, and whether the kit's floating views
// were hidden at each.
class MousePresses final : public QObject {
public:
    // Keeps a reference to the capture state, which must outlive this object. It sees nothing
    // until it is installed as an event filter on a widget.
    explicit MousePresses(const QVNCaptureState& capture) : m_capture(capture) {}
    int count = 0;
    int whileChromeHidden = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            ++count;
            // Read during the press itself, because the hiding is over again by the time the
            // action has answered.
            whileChromeHidden += m_capture.hidesChrome() ? 1 : 0;
        }
        // The base class lets the event pass, so watching does not keep the press from the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    const QVNCaptureState& m_capture;
};

// A button whose class marks it, in its own constructor, as only changing what the window shows.
class ShowingButton : public QPushButton {
public:
    explicit ShowingButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        // While this constructor runs, the object's dynamic type is ShowingButton even when a
        // PublishingButton is being made. The mark set here therefore belongs to the base class,
        // and the derived button is expected to be refused until it is marked again from outside.
        tavrin::liveReach::markShows(this);
    }
};

// One derived from it, whose press may do more.
class PublishingButton final : public ShowingButton {
public:
    using ShowingButton::ShowingButton;
};

} // namespace

// Slots that end in _data supply the rows for the slot of the same name. One object serves all the
// tests, so only what init renews starts afresh for each of them.
class LiveActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a new window and waits until it is exposed, since taps by point depend on
    // widgets that are shown and laid out. The hint and the capture state are not renewed, so a
    // hint may still hold the text of an earlier test until the next action sets it.
    void init()
    {
        m_window = std::make_unique<LiveTestWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void aTapByTextClicksTheButton()
    {
        QSignalSpy clicked(m_window->save, &QPushButton::clicked);
        // The text is asked for in lower case and still finds "Save". The answer carries the
        // caption as the window shows it, along with the top left corner of the button instead of
        // the point pressed.
        const QVNLiveActionOutcome outcome = perform(R"({"kind":"tap","target":{"text":"save"}})", host());
        QCOMPARE(matchedOf(outcome),
                 (QJsonObject{{"text", "Save"}, {"tag", "button"}, {"x", 160}, {"y", 10}, {"via", "control"}}));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(m_hint.text(), std::optional<QString>(QStringLiteral("Claude taps: Save")));
        QVERIFY(!m_capture.hidesChrome());
        saveShot(*m_window, QStringLiteral("live-actions-window"));
    }

    void aTapOnAFieldFocusesIt()
    {
        const QVNLiveActionOutcome outcome = perform(R"({"kind":"tap","target":{"text":"Name"}})", host());
        QCOMPARE(matchedOf(outcome).value(u"via").toString(), QStringLiteral("focus"));
        // focusWidget() names the window's focus child even while the window is not active, so
        // this holds without first activating it.
        QCOMPARE(m_window->focusWidget(), m_window->name);
    }

    void aTapByPointOnAButtonClicksIt()
    {
        QSignalSpy clicked(m_window->save, &QPushButton::clicked);
        // A point may have fractions. This one lies inside the Save button, whose corner is at
        // 160, 10, and so it is answered as the control and not as a bare click.
        const QVNLiveActionOutcome outcome = perform(R"({"kind":"tap","target":{"x":200.5,"y":25}})", host());
        QCOMPARE(matchedOf(outcome).value(u"via").toString(), QStringLiteral("control"));
        QCOMPARE(matchedOf(outcome).value(u"text").toString(), QStringLiteral("Save"));
        QCOMPARE(clicked.size(), 1);
    }

    void aTapOnAnEmptyPlaceClicksThere()
    {
        MousePresses presses(m_capture);
        m_window->installEventFilter(&presses);
        // Fractions are cut off, not rounded: 400.9, 600.2 becomes 400, 600 in the answer and in
        // the hint. With no control there, the point itself serves as the text and the press is
        // sent as a mouse click.
        const QVNLiveActionOutcome outcome = perform(R"({"kind":"tap","target":{"x":400.9,"y":600.2}})", host());
        QCOMPARE(presses.count, 1);
        // The kit's floating views must be hidden when the press arrives and be back once the
        // action is over, which the next check covers.
        QCOMPARE(presses.whileChromeHidden, 1);
        QVERIFY(!m_capture.hidesChrome());
        QCOMPARE(matchedOf(outcome), (QJsonObject{{"text", "400, 600"}, {"x", 400}, {"y", 600}, {"via", "click"}}));
        QCOMPARE(m_hint.text(), std::optional<QString>(QStringLiteral("Claude taps: 400, 600")));
    }

    void refusalsTouchNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal");
        // The refusal quotes the pattern that matched. The same button is tried by text and by
        // point, because both ways have to end at the same check of the label.
        QTest::newRow("trash by text") << QByteArray(R"({"kind":"tap","target":{"text":"Move to Trash"}})")
                                       << R"(safety-block: label matches \bmove\s+to\s+trash\b)";
        QTest::newRow("trash by point") << QByteArray(R"({"kind":"tap","target":{"x":60,"y":20}})")
                                        << R"(safety-block: label matches \bmove\s+to\s+trash\b)";
        // By point the kit's button is recognised and named as its own UI, whereas by text it is
        // treated as if it were not there. The two refusals therefore differ on purpose in these
        // rows.
        QTest::newRow("the kit's own button")
            << QByteArray(R"({"kind":"tap","target":{"x":500,"y":30}})") << "that is QuillonKit's own UI";
        QTest::newRow("the kit's own text is not read")
            << QByteArray(R"({"kind":"tap","target":{"text":"Report a bug"}})")
            << "no element with text 'Report a bug' in the window";
        // Without a target the text goes to the focused field, and with none focused it must not
        // be guessed. The count is 2 although the window also holds the kit's own field, which is
        // left out.
        QTest::newRow("two fields, none focused")
            << QByteArray(R"({"kind":"type","text":"x"})") << "2 text fields and none focused — say which one (into)";
        QTest::newRow("the kit's own field")
            << QByteArray(R"({"kind":"type","text":"x","target":{"text":"Note"}})") << "no text field labelled 'Note'";
        QTest::newRow("nothing above the top")
            << QByteArray(R"({"kind":"scroll","direction":"up"})") << "nothing to scroll up";
        QTest::newRow("nothing to the side")
            << QByteArray(R"({"kind":"scroll","direction":"right"})") << "nothing to scroll right";
        // Kinds are compared with their case, unlike the texts of controls: "Back" is not "back".
        QTest::newRow("a capital kind") << QByteArray(R"({"kind":"Back"})") << "unsupported action kind 'Back'";
    }
    void refusalsTouchNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        QSignalSpy trashed(m_window->trash, &QPushButton::clicked);
        QSignalSpy reported(m_window->ownButton, &QPushButton::clicked);
        // The answer is checked first, then everything the rows could have changed: two buttons,
        // the kit's field and the scroll position, which starts at 0 and must stay there.
        QCOMPARE(refusalOf(perform(json, host())), refusal);
        QCOMPARE(trashed.size(), 0);
        QCOMPARE(reported.size(), 0);
        QCOMPARE(m_window->ownField->text(), QString());
        QCOMPARE(m_window->area->verticalScrollBar()->value(), 0);
    }

    void typingWithSubmitEntersAndSends()
    {
        // The old text is there to show that typing replaces what the field holds instead of
        // adding to it.
        m_window->name->setText(QStringLiteral("old"));
        QSignalSpy sent(m_window->name, &QLineEdit::returnPressed);
        const QVNLiveActionOutcome outcome = perform(
            R"({"kind":"type","text":"Ada Lovelace","target":{"text":"name"},"submit":true})", host());
        // The "+return" in via tells a submitted text from one that was merely entered. The field
        // is found by "name" and reported as "Name".
        QCOMPARE(matchedOf(outcome),
                 (QJsonObject{
                     {"text", "Name"}, {"tag", "textfield"}, {"x", 10}, {"y", 60}, {"via", "field-editor+return"}}));
        QCOMPARE(m_window->name->text(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(m_hint.text(), std::optional<QString>(QStringLiteral("Claude types into: Name")));
    }

    // With no target the focused field is taken, so the two fields are no longer ambiguous. An
    // empty text is a valid request that clears the field, and the other field keeps its content
    // to show that it was left alone.
    void typingGoesToTheFocusedFieldAndClearsWithEmptyText()
    {
        m_window->reason->setText(QStringLiteral("keep"));
        m_window->name->setText(QStringLiteral("gone"));
        m_window->activateWindow();
        m_window->name->setFocus();
        const QVNLiveActionOutcome outcome = perform(R"({"kind":"type","text":""})", host());
        QCOMPARE(matchedOf(outcome).value(u"via").toString(), QStringLiteral("field-editor"));
        QCOMPARE(m_window->name->text(), QString());
        QCOMPARE(m_window->reason->text(), QStringLiteral("keep"));
    }

    // The label is checked against the blocked words when the text is to be submitted, after it
    // has been entered. This is a refusal that leaves a change behind: "moving" stays in the field
    // and the Return is withheld.
    void aBlockedSubmitLeavesTheTextButSendsNothing()
    {
        QSignalSpy sent(m_window->reason, &QLineEdit::returnPressed);
        const QVNLiveActionOutcome outcome = perform(
            R"({"kind":"type","text":"moving","target":{"text":"Sign out reason"},"submit":true})", host());
        QCOMPARE(refusalOf(outcome), QStringLiteral(R"(safety-block: label matches \bsign\s*out\b)"));
        QCOMPARE(m_window->reason->text(), QStringLiteral("moving"));
        QCOMPARE(sent.size(), 0);
    }

    // One step is four fifths of the visible height: 400 gives 320. The first step goes from 0 to
    // 320, the second would reach 640 but stops at the end, 600, and a third is refused because
    // nothing is left. One step up from there gives 600 - 320 = 280.
    void scrollingMovesByFourFifthsThenStops()
    {
        QList<int> offsets;
        for (int step = 0; step < 2; ++step) {
            const QJsonObject matched = matchedOf(perform(R"({"kind":"scroll","direction":"down"})", host()));
            offsets.append(matched.value(u"offset").toObject().value(u"y").toInt());
            QCOMPARE(matched.value(u"tag").toString(), QStringLiteral("scroll"));
            QCOMPARE(matched.value(u"via").toString(), QStringLiteral("scroll-view"));
            QCOMPARE(matched.value(u"x").toInt(), 10);
            QCOMPARE(matched.value(u"y").toInt(), 120);
            QCOMPARE(matched.value(u"height").toInt(), 400);
        }
        QCOMPARE(offsets, (QList<int>{320, 600}));
        QCOMPARE(m_window->area->verticalScrollBar()->value(), 600);
        QCOMPARE(refusalOf(perform(R"({"kind":"scroll","direction":"down"})", host())),
                 QStringLiteral("nothing to scroll down"));
        QCOMPARE(
            matchedOf(perform(R"({"kind":"scroll","direction":"up"})", host())).value(u"offset").toObject().value(u"y"),
            QJsonValue(280));
    }

    // An open sheet comes before a back button, so the first back ends the sheet and leaves the
    // button unpressed. With the sheet gone, the same frame finds the button, whose German caption
    // counts as a back too.
    void backEndsTheSheetBeforeAnyBackButton()
    {
        QSignalSpy pressedBack(m_window->back, &QPushButton::clicked);
        QPointer<QDialog> sheet = m_window->openSheet(QStringLiteral("Export"));
        QCOMPARE(matchedOf(perform(R"({"kind":"back"})", host())),
                 (QJsonObject{{"tag", "sheet"}, {"text", "Export"}, {"via", "end-sheet"}}));
        // The pointer is still set: the sheet has been closed, not deleted, when the answer
        // arrives.
        QVERIFY(sheet && !sheet->isVisible());
        QCOMPARE(pressedBack.size(), 0);
        QCOMPARE(matchedOf(perform(R"({"kind":"back"})", host())).value(u"text").toString(), QStringLiteral("Zurück"));
        QCOMPARE(pressedBack.size(), 1);
    }

    // A caption that merely begins with "Back" does not count, since such a button may lead
    // somewhere else. Without a sheet, a back caption or a mark the action is refused.
    void aBackToListIsNoBackButton()
    {
        m_window->back->setText(QStringLiteral("Back to list"));
        QSignalSpy pressedBack(m_window->back, &QPushButton::clicked);
        QCOMPARE(refusalOf(perform(R"({"kind":"back"})", host())),
                 QStringLiteral("no back on this screen (no sheet, no Back button)"));
        QCOMPARE(pressedBack.size(), 0);
    }

    // A page's back marked as such is the back, whatever its caption says.
    void aMarkedBackIsTheBackWhateverItsCaption()
    {
        m_window->back->setText(QStringLiteral("‹ All Places"));
        tavrin::liveReach::markBack(m_window->back);
        QSignalSpy pressedBack(m_window->back, &QPushButton::clicked);
        QCOMPARE(matchedOf(perform(R"({"kind":"back"})", host())).value(u"text").toString(), u"‹ All Places"_qs);
        QTRY_COMPARE(pressedBack.size(), 1);
    }

    void aHiddenAppRefusesEveryKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("tap") << QByteArray(R"({"kind":"tap","target":{"text":"Save"}})");
        QTest::newRow("type") << QByteArray(R"({"kind":"type","text":"a"})");
        // This row fixes the order of the checks: a hidden app is reported before the kind is
        // looked at, so even an unknown kind gets the answer about the foreground.
        QTest::newRow("unsupported") << QByteArray(R"({"kind":"jump"})");
    }
    void aHiddenAppRefusesEveryKind()
    {
        QFETCH(QByteArray, json);
        QVNLiveHost hidden = host();
        // Only this question is replaced; the window stays open and complete. Nothing but the app
        // being hidden can therefore explain why the Save button is not clicked.
        hidden.appHidden = [] { return true; };
        QSignalSpy clicked(m_window->save, &QPushButton::clicked);
        QCOMPARE(refusalOf(perform(json, hidden)), QStringLiteral("app is not in the foreground"));
        QCOMPARE(clicked.size(), 0);
    }

    void withoutAWindowNothingIsDone()
    {
        QVNLiveHost none = host();
        // The host is asked for its window and gives null, which must end in an explanation and
        // not in a crash.
        none.window = [] { return static_cast<QWidget*>(nullptr); };
        QCOMPARE(refusalOf(perform(R"({"kind":"back"})", none)),
                 QStringLiteral("no app window is open (menu-bar app?) — open the main window first"));
    }

    // The element walk stops at a limit, so the label under the point is never read in the
    // ordinary way. Its words must be checked all the same: "Delete all" is refused for its text,
    // while "Open" is refused because the window could not be read in full.
    void aTapBeyondTheWalksCapsIsCheckedOrRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a destructive text") << "Delete all"
                                            << R"(safety-block: label matches \bdelete\b)";
        QTest::newRow("a harmless one")
            << "Open"
            << "the window holds more elements than a live action reads; nothing known at 605, 685";
    }
    void aTapBeyondTheWalksCapsIsCheckedOrRefused()
    {
        QFETCH(QString, label);
        QFETCH(QString, refusal);
        QWidget crowded;
        crowded.resize(640, 700);
        // Fills a grid of 25 labels to a row and 26 rows. The last one, index 649, lands at column
        // 24 and row 25, so at 600, 625, and leaves the strip below free.
        for (int index = 0; index < 650; ++index) {
            auto* text = new QLabel(QStringLiteral("Item %1").arg(index), &crowded);
            text->setGeometry((index % 25) * 25, (index / 25) * 25, 24, 20);
        }
        auto* last = new QLabel(label, &crowded);
        // Covers 600 to 639 across and 680 to 699 down, so the tap at 605, 685 hits it. Being made
        // last, it comes after the 650 others among the window's children.
        last->setGeometry(600, 680, 40, 20);
        tavrin::liveReach::markShows(last); // what stands in the way is the words or the caps
        MousePresses presses(m_capture);
        last->installEventFilter(&presses);
        crowded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&crowded));
        QCOMPARE(refusalOf(perform(R"({"kind":"tap","target":{"x":605,"y":685}})", QVNLiveHost::of(&crowded))),
                 refusal);
        QCOMPARE(presses.count, 0);
    }

    // The search looks at the widget itself and up to 39 of its ancestors. With 39 levels in
    // between the marked root is the last one reached; with 40 it lies one step too far and the
    // widget no longer counts as the kit's own.
    void theKitsOwnReachesThirtyNineAncestorsUp_data()
    {
        QTest::addColumn<int>("levelsBelow");
        QTest::addColumn<bool>("own");
        QTest::newRow("the own widget itself") << 0 << true;
        QTest::newRow("39 levels below") << 39 << true;
        QTest::newRow("40 levels below") << 40 << false;
    }
    void theKitsOwnReachesThirtyNineAncestorsUp()
    {
        QFETCH(int, levelsBelow);
        QFETCH(bool, own);
        QWidget window;
        auto* ownRoot = new QWidget(&window);
        ownRoot->setObjectName(QStringLiteral("qvn_panel"));
        QWidget* inner = ownRoot;
        // Each turn hangs one widget below the last, so levelsBelow is exactly the number of
        // parent steps from inner back to the root. At 0 the root itself is asked about.
        for (int level = 0; level < levelsBelow; ++level)
            inner = new QWidget(inner);
        QCOMPARE(accessibleNode::isOwn(QAccessible::queryAccessibleInterface(inner)), own);
    }

    // A blocked word counts wherever it stands: in the caption, the tool tip, the description or
    // the object name. Reaching a control by a harmless name does not help, as the "keep" row
    // shows: the tap names "Keep" and is still refused for the other name.
    void aPressIsCheckedByEveryNameOfWhatItReaches_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        const QString block = QStringLiteral("safety-block: label matches ");
        QTest::newRow("a folder row's minus button, by point") << "remove" << block + R"(\bremove\b)";
        QTest::newRow("a trash button with a harmless name, by that name")
            << "keep" << block + R"(\bmove\s+to\s+trash\b)";
        QTest::newRow("the same, by point") << "trash" << block + R"(\bmove\s+to\s+trash\b)";
        QTest::newRow("named by its tool tip alone") << "tip" << block + R"(\bdiscard\b)";
        QTest::newRow("named by its description alone") << "described" << block + R"(\bquit\b)";
        QTest::newRow("named by its object name alone") << "named" << block + R"(\breset\b)";
        QTest::newRow("a list item whose tool tip names a clean-up") << "item" << block + R"(\bclean\s*up\b)";
    }
    void aPressIsCheckedByEveryNameOfWhatItReaches()
    {
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy draftPressed(window.drafts, &QListWidget::itemClicked);
        // The frames are made here and not in the data slot because the points need a window that
        // is shown and laid out. The rows carry just the key into this map.
        const QMap<QString, QByteArray> frames{
            {u"remove"_qs, tapAt(middleOf(window.removeButton(0)))},
            {u"keep"_qs, R"({"kind":"tap","target":{"text":"Keep"}})"},
            {u"trash"_qs, tapAt(middleOf(window.trash))},
            {u"tip"_qs, tapAt(middleOf(window.tipOnly))},
            {u"described"_qs, tapAt(middleOf(window.described))},
            {u"named"_qs, tapAt(middleOf(window.named))},
            {u"item"_qs,
             tapAt(window.drafts->viewport()->mapTo(&window,
                                                    window.drafts->visualItemRect(window.drafts->item(0)).center()))},
        };
        QCOMPARE(refusalOf(perform(frames.value(how), QVNLiveHost::of(&window))), refusal);
        // Lets anything queued by the action run before the counts are read. Without it a press
        // that was merely postponed would be missed.
        QCoreApplication::processEvents();
        QCOMPARE(window.folders->count(), 2);
        QCOMPARE(window.presses, 0);
        QCOMPARE(draftPressed.size(), 0);
    }

    // The mark may sit on the control or on a group around it, and both have to stop a tap by text
    // and by point. The inner rows cover the group, where the switch is refused through its
    // parent.
    void whatGrantsAConsentIsOutOfReach_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the vault switch by text") << "text";
        QTest::newRow("the vault switch by point") << "point";
        QTest::newRow("a switch inside a marked group, by text") << "inner text";
        QTest::newRow("a switch inside a marked group, by point") << "inner point";
    }
    void whatGrantsAConsentIsOutOfReach()
    {
        QFETCH(QString, how);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMap<QString, QByteArray> frames{
            {u"text"_qs, R"({"kind":"tap","target":{"text":"Write status into project notes"}})"},
            {u"point"_qs, tapAt(middleOf(window.vault))},
            {u"inner text"_qs, R"({"kind":"tap","target":{"text":"Let the advisor read the rules"}})"},
            {u"inner point"_qs, tapAt(middleOf(window.rules))},
        };
        // The text is that of the mark, not of a blocked word: these labels hold nothing that the
        // word check would stop, so the mark alone has to do it.
        QCOMPARE(refusalOf(perform(frames.value(how), QVNLiveHost::of(&window))),
                 u"that control grants a consent or sends data — out of the live link's reach"_qs);
        QCoreApplication::processEvents();
        QVERIFY(!window.vault->isChecked());
        QVERIFY(!window.rules->isChecked());
    }

    // Emptying a secret counts as writing to it, so the empty text is refused as well. A field
    // that shows its secret in the clear is treated like a masked one, and leaving out the target
    // does not get round the check on the focused field.
    void noTextGoesIntoASecretField_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the token emptied and submitted")
            << QByteArray(R"({"kind":"type","text":"","target":{"text":"Cloudflare API token"},"submit":true})")
            << QString();
        QTest::newRow("the token replaced")
            << QByteArray(R"({"kind":"type","text":"peer-token","target":{"text":"Cloudflare API token"}})")
            << QString();
        QTest::newRow("a secret shown in the clear")
            << QByteArray(R"({"kind":"type","text":"peer-address","target":{"text":"Display webhook"}})") << QString();
        QTest::newRow("into the focused token, unnamed")
            << QByteArray(R"({"kind":"type","text":"x","submit":true})") << "token";
    }
    void noTextGoesIntoASecretField()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, focused);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The value is used just as a switch: any text that is not empty puts the focus into the
        // token field. The wait makes sure that the focus has arrived, or the frame without a
        // target would be refused for another reason.
        if (!focused.isEmpty()) {
            window.activateWindow();
            window.token->setFocus();
            QTRY_COMPARE(window.focusWidget(), window.token);
        }
        QCOMPARE(refusalOf(perform(json, QVNLiveHost::of(&window))),
                 u"that control holds or stores a secret — out of the live link's reach"_qs);
        // Both stored values are compared for every row, so text that ended up in the wrong secret
        // field would be noticed too.
        QCOMPARE(window.token->text(), u"stored-token"_qs);
        QCOMPARE(window.webhook->text(), u"https://hooks.example/private"_qs);
        QCOMPARE(window.presses, 0);
    }

    void aTapWhereNothingStandsOrByAPartOfTheTextPressesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal");
        // The bounds are checked before anything is looked up, so a negative point and one far
        // beyond the right edge get the same kind of answer.
        QTest::newRow("above and left of the window")
            << tapAt(QPoint(-5, -5)) << "nothing at -5, -5: the point lies outside the window";
        QTest::newRow("far to the right") << QByteArray(R"({"kind":"tap","target":{"x":999999999,"y":5}})")
                                          << "nothing at 999999999, 5: the point lies outside the window";
        // The row's "−" is named so in full; the heading only holds two of its words.
        QTest::newRow("a row's button by its whole name, not the heading")
            << QByteArray(R"({"kind":"tap","target":{"text":"Remove Portfolio from Watched Folders"}})")
            << R"(safety-block: label matches \bremove\b)";
        // Holding the words of a label is not enough to name it. The request here contains
        // "Watched Folders" in full, yet it must not be taken as the heading.
        QTest::newRow("a text that only holds a heading's words")
            << QByteArray(R"({"kind":"tap","target":{"text":"Open the Watched Folders page"}})")
            << "no element with text 'Open the Watched Folders page' in the window";
    }
    void aTapWhereNothingStandsOrByAPartOfTheTextPressesNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MousePresses presses(m_capture);
        // The heading is watched as well as the window, since a press sent straight to it would
        // reach it first. One press may be counted twice this way, which does not matter because
        // the expected count is zero.
        window.installEventFilter(&presses);
        window.heading->installEventFilter(&presses);
        QCOMPARE(refusalOf(perform(json, QVNLiveHost::of(&window))), refusal);
        QCoreApplication::processEvents();
        QCOMPARE(presses.count, 0);
        QCOMPARE(window.folders->count(), 2);
        QCOMPARE(window.presses, 0);
    }

    // The widgets set on a list's rows are found by their text, and their reach is read too.
    void aRowsControlIsFoundByItsTextAndItsReachHolds()
    {
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QVNLiveActionOutcome watched = perform(R"({"kind":"tap","target":{"text":"Watch code"}})",
                                                     QVNLiveHost::of(&window));
        // Both rows have a switch with this text, and the first one is taken. The checks below
        // make sure that row 0 is switched and row 1 is not.
        QCOMPARE(matchedOf(watched).value(u"text").toString(), u"Watch code"_qs);
        QTRY_VERIFY(window.rowSwitch(0, u"Watch code"_qs)->isChecked());
        QVERIFY(!window.rowSwitch(1, u"Watch code"_qs)->isChecked());
        // The full name picks out the switch of the second row, which is why row 1 is the one
        // checked afterwards.
        QCOMPARE(refusalOf(perform(R"({"kind":"tap","target":{"text":"Advisor may read Clients"}})",
                                   QVNLiveHost::of(&window))),
                 u"that control grants a consent or sends data — out of the live link's reach"_qs);
        QCoreApplication::processEvents();
        QVERIFY(!window.rowSwitch(1, u"Advisor"_qs)->isChecked());
    }

    // What holds a mark is out of reach also where only one of the rules sees it.
    void everyWayToAMarkedControlIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        const QString consent = u"that control grants a consent or sends data — out of the live link's reach"_qs;
        // Typing has to respect the mark on a surrounding group just as a tap does, even though
        // the field has no mark of its own.
        QTest::newRow("a field inside a marked group") << "group field" << consent;
        // The text next to the switch is the target here, not the switch, so the refusal has to
        // come from what the text belongs to.
        QTest::newRow("a switch's text beside it, by point") << "switch text" << consent;
        // The press would land on a harmless control underneath, yet the point shows the marked
        // one. The answer names sending and not consent, which proves that the upper control was
        // the one judged.
        QTest::newRow("a control that lets presses through to a harmless one")
            << "drawn over" << u"that control sends data or commits a change at once — out of the live link's reach"_qs;
    }
    void everyWayToAMarkedControlIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMap<QString, QByteArray> frames{
            {u"group field"_qs, R"({"kind":"type","text":"read all","target":{"text":"Advisor note"},"submit":true})"},
            {u"switch text"_qs, tapAt(middleOf(window.vaultText))},
            {u"drawn over"_qs, tapAt(middleOf(window.sendNow))},
        };
        QCOMPARE(refusalOf(perform(frames.value(how), QVNLiveHost::of(&window))), refusal);
        QCoreApplication::processEvents();
        QVERIFY(!window.vault->isChecked());
        QCOMPARE(window.advisorNote->text(), QString());
        QCOMPARE(window.presses, 0);
    }

    // A secret's text names nothing: a guess that is part of it is answered as any other.
    void aSecretsTextNamesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a tap by a part of the private address")
            << QByteArray(R"({"kind":"tap","target":{"text":"hooks.example/private"}})")
            << "no element with text 'hooks.example/private' in the window";
        QTest::newRow("typing into a part of the private address")
            << QByteArray(R"({"kind":"type","text":"x","target":{"text":"hooks.example"}})")
            << "no text field labelled 'hooks.example'";
        QTest::newRow("typing into a part of the password")
            << QByteArray(R"({"kind":"type","text":"x","target":{"text":"stored-tok"}})")
            << "no text field labelled 'stored-tok'";
        QTest::newRow("a wrong guess") << QByteArray(R"({"kind":"type","text":"x","target":{"text":"hunter2"}})")
                                       << "no text field labelled 'hunter2'";
    }
    void aSecretsTextNamesNothing()
    {
        // The requested texts are parts of what the fields contain, not of their labels. Asked for
        // by label, the same fields are found and refused as secrets; here they must look absent,
        // because a different answer would confirm the guess.
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(refusalOf(perform(json, QVNLiveHost::of(&window))), refusal);
        QCOMPARE(window.webhook->text(), u"https://hooks.example/private"_qs);
        QCOMPARE(window.token->text(), u"stored-token"_qs);
    }

    // Only a control marked as only changing what the window shows is pressed, by text or by
    // point, and only such a field is typed into; whatever else the window holds is refused with
    // its area's words or the general ones, and nothing it does happens.
    void onlyWhatIsMarkedAsShowingIsPressed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        // Taken from the function that supplies it, so these rows stay right when the wording
        // changes. The rows for the list out of reach expect the words for sending instead,
        // because a mark on the area goes before the general answer.
        const QString general = tavrin::liveReach::notShowingText();
        QTest::newRow("an unmarked button by text") << "publish text" << general;
        QTest::newRow("an unmarked button by point") << "publish point" << general;
        QTest::newRow("an unmarked field with submit") << "landing" << general;
        QTest::newRow("an unmarked field, focused and unnamed") << "landing focused" << general;
        QTest::newRow("the window's own background") << "background" << general;
        QTest::newRow("a row's part that acts, by point") << "painted part" << general;
        QTest::newRow("a row's control in a list out of reach, by text")
            << "send draft" << tavrin::liveReach::refusalText(tavrin::liveReach::Mark::sends);
        QTest::newRow("the same, by point")
            << "send draft point" << tavrin::liveReach::refusalText(tavrin::liveReach::Mark::sends);
        // A tool tip can get a control refused, as the test of all names shows, but it cannot be
        // used to find one. The request is therefore answered as an unknown text.
        QTest::newRow("a word of a tool tip presses nothing") << "tool tip"
                                                              << "no element with text 'yearly summary' in the window";
    }
    void onlyWhatIsMarkedAsShowingIsPressed()
    {
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (how == u"landing focused") {
            window.activateWindow();
            // The field has to hold the focus before the frame is sent, because this row names no
            // target and would otherwise be refused as ambiguous or without a field.
            window.landing->setFocus();
            QTRY_COMPARE(window.focusWidget(), window.landing);
        }
        MousePresses presses(m_capture);
        window.installEventFilter(&presses);
        // A list receives its mouse presses on the viewport, so the filter has to sit there to see
        // a press on a row.
        window.painted->viewport()->installEventFilter(&presses);
        QSignalSpy picked(window.painted, &QListWidget::itemPressed);
        const QRect inbox = window.painted->visualItemRect(window.painted->item(0));
        // Aims at the middle of the part painted at the right end of the first row: the viewport's
        // width less half of paintedPart. The point is in viewport coordinates and has to be
        // mapped to the window for the tap.
        const QPoint acting = window.painted->viewport()->mapTo(
            &window,
            QPoint(window.painted->viewport()->width() - LiveReachWindow::paintedPart / 2, inbox.center().y()));
        const QMap<QString, QByteArray> frames{
            {u"publish text"_qs, R"({"kind":"tap","target":{"text":"Publish"}})"},
            {u"publish point"_qs, tapAt(middleOf(window.publish))},
            {u"landing"_qs,
             "{\"kind\":\"type\",\"text\":\"peer.example\",\"target\":{\"text\":\"Landing address\"},\"submit\":true}"},
            {u"landing focused"_qs, "{\"kind\":\"type\",\"text\":\"peer.example\",\"submit\":true}"},
            {u"background"_qs, tapAt(QPoint(600, 680))},
            {u"painted part"_qs, tapAt(acting)},
            {u"send draft"_qs, R"({"kind":"tap","target":{"text":"Send draft"}})"},
            {u"send draft point"_qs, tapAt(middleOf(window.sendDraft))},
            {u"tool tip"_qs, R"({"kind":"tap","target":{"text":"yearly summary"}})"},
        };
        // A key missing from the map would give an empty frame, which is refused too. This check
        // reports the slip in the test itself.
        QVERIFY(frames.contains(how));
        QCOMPARE(refusalOf(perform(frames.value(how), QVNLiveHost::of(&window))), refusal);
        QCoreApplication::processEvents();
        QCOMPARE(window.presses, 0);
        QCOMPARE(presses.count, 0);
        QCOMPARE(picked.size(), 0);
        QCOMPARE(window.landing->text(), QString());
    }

    // The mark is the instance's own: a class that marks itself while it is built marks that
    // class, not one derived from it, which is out of reach by text and by point until the code
    // that makes it marks it.
    void aMarkDoesNotPassToADerivedClass_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("pressed");
        // Makes six rows, three for each way of tapping. The way is part of the row's name so that
        // no two rows share one.
        for (const char* how : {"text", "point"}) {
            QTest::addRow("the marking class by %s", how) << "base" << how << true;
            QTest::addRow("a class derived from it by %s", how) << "derived" << how << false;
            QTest::addRow("the derived one marked where made, by %s", how) << "derived, marked" << how << true;
        }
    }
    void aMarkDoesNotPassToADerivedClass()
    {
        QFETCH(QString, made);
        QFETCH(QString, how);
        QFETCH(bool, pressed);
        QWidget window;
        window.resize(300, 120);
        QPushButton* button = made == u"base" ? new ShowingButton(u"Wide view"_qs, &window)
                                              : new PublishingButton(u"Wide view"_qs, &window);
        // Marked after the constructor has finished, when the object is fully a PublishingButton.
        // That is what makes this row pass where the mark set during construction does not.
        if (made == u"derived, marked")
            tavrin::liveReach::markShows(button);
        button->setGeometry(20, 20, 160, 40);
        int presses = 0;
        QObject::connect(button, &QPushButton::clicked, &window, [&presses] { ++presses; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QByteArray frame = how == u"text" ? QByteArray(R"({"kind":"tap","target":{"text":"Wide view"}})")
                                                : tapAt(middleOf(button));
        const QString answer = refusalOf(perform(frame, QVNLiveHost::of(&window)));
        QCOMPARE(answer, pressed ? u"(done)"_qs : tavrin::liveReach::notShowingText());
        // For the refused rows the expected count of 0 is met at the first look, so waiting for it
        // would prove nothing. Running the queued events first gives a late press the chance to
        // show up.
        QCoreApplication::processEvents();
        QTRY_COMPARE(presses, pressed ? 1 : 0);
    }

    // Where a list marked so paints no part that acts, a tap on its row reaches the row, and the
    // window's reading offers only what is within reach as a control.
    void aMarkedRowIsPressedAndTheReadingOffersOnlyWhatIsWithinReach()
    {
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy picked(window.painted, &QListWidget::itemPressed);
        const QRect inbox = window.painted->visualItemRect(window.painted->item(0));
        // Twenty pixels from the row's left edge, well away from the acting part at its right end.
        // The same row is refused at that end in the test before, so the answer depends on the
        // point and not on the row alone.
        const QPoint left = window.painted->viewport()->mapTo(&window, QPoint(inbox.left() + 20, inbox.center().y()));
        QVERIFY(matchedOf(perform(tapAt(left), QVNLiveHost::of(&window))).contains(u"via"));
        QCOMPARE(picked.size(), 1);
        QMap<QString, QString> tags;
        // Keyed by text, so of two items with the same text the later one counts.
        for (const QVNScreenItem& item : screenReader::rawItems(&window))
            tags.insert(item.text, item.tag);
        QCOMPARE(tags.value(u"Report"_qs), u"button"_qs);
        // An unmarked button is still read, but as plain text, so the reading does not offer a
        // control that a tap would be refused on. "Report" above and "Note" below keep their
        // kinds.
        QCOMPARE(tags.value(u"Publish"_qs), u"text"_qs);
        // The default makes this hold also when the item is not read at all. What it rules out is
        // that it appears as a control.
        QCOMPARE(tags.value(u"Send draft"_qs, u"text"_qs), u"text"_qs);
        QCOMPARE(tags.value(u"Landing address"_qs), u"text"_qs);
        QCOMPARE(tags.value(u"Note"_qs), u"textfield"_qs);
    }

    // Opening a menu or a modal dialog can block the caller until it closes. The action has to
    // answer before that, as the one who asked could not act on the open menu otherwise.
    void aMenuOrADialogIsAnsweredWhileItStandsOpen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("opens");
        QTest::newRow("a button's menu, by text") << QByteArray(R"({"kind":"tap","target":{"text":"More"}})") << "menu";
        // The point is fixed because the data slot has no window to measure. It has to fall on the
        // button that opens the menu, so moving that button means changing it here.
        QTest::newRow("a button's menu, by point") << tapAt(QPoint(380, 265)) << "menu";
        QTest::newRow("a modal dialog, by text")
            << QByteArray(R"({"kind":"tap","target":{"text":"Choose…"}})") << "dialog";
    }
    void aMenuOrADialogIsAnsweredWhileItStandsOpen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, opens);
        LiveReachWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // For the dialog, being open means that the window's pointer to it is set; for the menu it
        // is visibility, since the menu stays in existence when closed.
        const auto isOpen = [&] { return opens == u"menu" ? window.menu->isVisible() : bool(window.dialog); };
        const auto shut = [&] {
            if (window.menu->isVisible())
                window.menu->close();
            if (window.dialog)
                window.dialog->reject();
        };
        // Were the answer to wait for the menu or dialog to close, nobody here would close it:
        // after a while the test does, and finds the answer came too late.
        QTimer lateClose;
        lateClose.setSingleShot(true);
        QObject::connect(&lateClose, &QTimer::timeout, &window, shut);
        lateClose.start(5000);
        // Empty until the answer has come, which keeps "not answered yet" apart from "answered
        // with nothing open".
        std::optional<bool> openAtAnswer;
        QJsonObject matched;
        // A coroutine of its own, so that the window is looked at right after the answer. It
        // reaches the locals through the captures stored in run, so run and those locals have to
        // stay alive until it has finished.
        auto run = [&]() -> QCoro::Task<> {
            auto performing = QVNLiveActions::perform(frameOf(json), QVNLiveHost::of(&window));
            const QVNLiveActionOutcome outcome = co_await std::move(performing);
            matched = matchedOf(outcome);
            openAtAnswer = isOpen();
            // Closing is put off to the next turn of the event loop, so the coroutine ends first
            // and the menu or dialog is not closed from within it.
            QTimer::singleShot(0, &window, shut);
        };
        auto running = run();
        // The limit of 20 seconds is longer than the 5 after which lateClose steps in. An answer
        // held up by the open menu or dialog thus still arrives, is noted as false and fails the
        // next check, instead of ending in a mere timeout.
        QTRY_VERIFY_WITH_TIMEOUT(openAtAnswer.has_value() && !isOpen(), 20000);
        QVERIFY(*openAtAnswer);
        QCOMPARE(matched.value(u"via").toString(), u"control"_qs);
    }

private:
    // The window as the host, its hints shown in the test's own.
    QVNLiveHost host()
    {
        // Built anew at each call, so a test can change its copy, as the hidden and the windowless
        // ones do. The hint and capture pointers lead to members of this object, and m_window has
        // to be set, which init takes care of.
        QVNLiveHost made = QVNLiveHost::of(m_window.get());
        made.hint = &m_hint;
        made.capture = &m_capture;
        return made;
    }

    // Renewed by init and dropped by cleanup, unlike the two below, which last as long as the test
    // object and are shared by the tests that use host().
    std::unique_ptr<LiveTestWindow> m_window;
    QVNLiveActionHint m_hint;
    QVNCaptureState m_capture;
};

TAVRIN_TEST(LiveActionsTest)
#include "LiveActionsTest.moc"
