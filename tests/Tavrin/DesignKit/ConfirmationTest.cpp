/*
 * Opens Confirmation boxes over short-lived page widgets, answers them by click, key, closing or
 * destroying the page, and checks what comes back. Three ways of asking are covered: ask hands the
 * choice to a callback, askThen runs a step on confirmation only, and answer lets a coroutine wait
 * for the choice. A box goes after its answer or together with its page, so tests that check for
 * its end hold it in a QPointer.
 */
#include "Tavrin/DesignKit/Confirmation.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"

#include <QApplication>

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace tavrin;

// Lets a test table carry a Choice, since its values are stored by meta type. The macro
// specialises a Qt template, so it stands outside any namespace and before the first use as a
// column.
Q_DECLARE_METATYPE(Confirmation::Choice)

namespace {

using Gesture = std::function<void(Confirmation&)>;

// The question has a third button, so the gestures may dereference otherButton() without a check.
// cancelByDefault keeps its default here; the test that varies it sets it afterwards.
Confirmation::Question deleteQuestion(bool destructive)
{
    return {.title = u"Delete this to-do?"_qs,
            .message = u"Delete removes it from this Mac."_qs,
            .confirm = u"Delete"_qs,
            .cancel = u"Keep It"_qs,
            .destructive = destructive,
            .other = u"Archive Instead"_qs};
}

} // namespace

// The one way a page asks: over its window without a nested event loop, answered once, and
// never answered to a page that has gone.
class ConfirmationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachGestureAnswersOnce_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<Confirmation::Choice>("choice");
        const Gesture confirm = [](Confirmation& box) { box.confirmButton().click(); };
        const Gesture cancel = [](Confirmation& box) { box.cancelButton().click(); };
        const Gesture other = [](Confirmation& box) { box.otherButton()->click(); };
        // Keys go to the box and not to one of its buttons, so the default button decides what
        // Return does: confirmed for a harmless question, cancelled for a destructive one.
        const Gesture escape = [](Confirmation& box) { QTest::keyClick(&box, Qt::Key_Escape); };
        const Gesture enter = [](Confirmation& box) { QTest::keyClick(&box, Qt::Key_Return); };
        // Closing presses no button, yet it has to count as an answer, or the page would wait for
        // one that never comes.
        const Gesture frame = [](Confirmation& box) { box.close(); };
        using C = Confirmation::Choice;
        QTest::newRow("confirm") << false << confirm << C::confirmed;
        QTest::newRow("confirm destructive") << true << confirm << C::confirmed;
        QTest::newRow("cancel") << false << cancel << C::cancelled;
        QTest::newRow("third choice") << false << other << C::other;
        QTest::newRow("escape") << false << escape << C::cancelled;
        QTest::newRow("escape destructive") << true << escape << C::cancelled;
        QTest::newRow("return confirms") << false << enter << C::confirmed;
        QTest::newRow("return never destroys") << true << enter << C::cancelled;
        QTest::newRow("closed by its frame") << false << frame << C::cancelled;
    }

    void eachGestureAnswersOnce()
    {
        QFETCH(bool, destructive);
        QFETCH(Gesture, gesture);
        QFETCH(Confirmation::Choice, choice);
        QWidget page;
        page.resize(400, 300);
        page.show();
        // A list and not a single value, so that a second answer would show as an extra entry.
        QList<Confirmation::Choice> answers;
        QPointer<Confirmation> box = Confirmation::ask(page, deleteQuestion(destructive),
                                                       [&](Confirmation::Choice given) { answers << given; });
        QVERIFY(QTest::qWaitForWindowExposed(box.data()));
        QCOMPARE(box->parentWidget(), &page);
        // Window modality blocks the page's window but leaves unrelated windows of the application
        // usable.
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->text(), u"Delete this to-do?"_qs);
        QCOMPARE(box->windowTitle(), u"Delete this to-do?"_qs);
        QCOMPARE(box->informativeText(), u"Delete removes it from this Mac."_qs);
        // The cancelling button is the message box's standard Cancel with its caption replaced, so
        // a lookup by QMessageBox::Cancel still finds it.
        QCOMPARE(box->button(QMessageBox::Cancel), &box->cancelButton());
        QCOMPARE(box->cancelButton().text(), u"Keep It"_qs);
        QCOMPARE(box->otherButton()->text(), u"Archive Instead"_qs);
        QVERIFY(answers.isEmpty()); // asking returns at once

        gesture(*box);
        // The answer is expected as soon as the gesture returns, before the event loop runs again.
        // The box itself may go later, so its end is waited for, and the repeated comparison shows
        // that its going adds no second answer.
        QCOMPARE(answers, QList{choice});
        QTRY_VERIFY(!box); // goes once answered
        QCOMPARE(answers, QList{choice});
    }

    // A destructive confirmation is red and not the default; otherwise Return confirms unless the
    // question says it cancels.
    void destructiveConfirmationIsNotTheDefault_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("cancelByDefault");
        QTest::newRow("destructive") << true << false;
        QTest::newRow("harmless") << false << false;
        QTest::newRow("harmless, cancel by default") << false << true;
    }

    void destructiveConfirmationIsNotTheDefault()
    {
        QFETCH(bool, destructive);
        QFETCH(bool, cancelByDefault);
        QWidget page;
        Confirmation::Question question = deleteQuestion(destructive);
        question.cancelByDefault = cancelByDefault;
        // The box belongs to the page and is not answered in this test, so a plain pointer stays
        // valid to the end.
        Confirmation* box = Confirmation::ask(page, question, [](Confirmation::Choice) {});
        // Either flag alone moves the default to the cancelling button: only the row with both
        // false leaves Return confirming.
        const bool confirmIsDefault = !destructive && !cancelByDefault;
        QCOMPARE(box->defaultButton(), confirmIsDefault ? &box->confirmButton() : &box->cancelButton());
        QCOMPARE(box->confirmButton().isDefault(), confirmIsDefault);
        QCOMPARE(box->buttonRole(&box->confirmButton()),
                 destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
        QCOMPARE(box->icon(), destructive ? QMessageBox::Warning : QMessageBox::Question);
        const QColor ink = box->confirmButton().palette().color(QPalette::ButtonText);
        // Red means more than twice the green and more than twice the blue: (200, 40, 40) passes
        // with 200 > 80, while the grey (50, 50, 50) fails with 50 < 100. A harmless caption must
        // not pass.
        QCOMPARE(ink.red() > 2 * ink.green() && ink.red() > 2 * ink.blue(), destructive);
        // Without a text for a third choice there is no third button, and otherButton() is null.
        // The callback may be left empty.
        QVERIFY(!Confirmation::ask(page, {.title = u"Open?"_qs, .confirm = u"Open"_qs}, {})->otherButton());
    }

    void theDestructiveCaptionReadsInEachTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // Red on the theme's button face, legible as every other text of the box.
    void theDestructiveCaptionReadsInEachTheme()
    {
        QFETCH(bool, dark);
        // The palette belongs to the whole application, so the present one is kept and put back
        // right after the picture is taken. That comes before the first check, because a failed
        // check returns from the test and would leave the dark palette to later ones.
        const QPalette platform = QApplication::palette();
        const QColor text(255, 255, 255), button(50, 50, 50);
        QApplication::setPalette(dark ? QPalette(text, button, button.lighter(140), button.darker(140),
                                                 button.darker(110), text, text, QColor(18, 18, 18), QColor(30, 30, 30))
                                      : platform);
        QWidget page;
        Confirmation* box = Confirmation::ask(page, deleteQuestion(true), [](Confirmation::Choice) {});
        const QImage picture = test::screenshot(*box, dark ? u"Confirmation-dark"_qs : u"Confirmation-light"_qs);
        QApplication::setPalette(platform);
        QVERIFY(!picture.isNull());
        const QStringList faint = test::screenChecks::faintTexts(*box, picture, 3.0);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u"; "_qs)));
        const QColor ink = box->confirmButton().palette().color(QPalette::ButtonText);
        // Hue is a circle in degrees with red at 0, so red lies at both ends of the range: 5 and
        // 350 pass, an orange at 30 does not.
        QVERIFY2(ink.hslHue() < 15 || ink.hslHue() > 345, qPrintable(ink.name()));
    }

    // The page that asked goes first: the box goes with it and nothing answers.
    void aGoneParentGetsNoAnswer()
    {
        // On the heap, so that the page can be destroyed in the middle of the test while the
        // variables the callbacks refer to live on.
        auto page = std::make_unique<QWidget>();
        page->show();
        int answers = 0;
        bool confirmed = false;
        QPointer<Confirmation> box = Confirmation::askThen(*page, deleteQuestion(true), [&] { confirmed = true; });
        // A second box waits over the same page, so both the callback of ask and the step of
        // askThen are shown to stay silent.
        Confirmation::ask(*page, deleteQuestion(false), [&](Confirmation::Choice) { ++answers; });
        QVERIFY(QTest::qWaitForWindowExposed(box.data()));
        page.reset();
        // Deleting the page deletes its children at once, so the box is gone without a turn of the
        // event loop. Running the events afterwards gives a queued answer its chance to show up.
        QVERIFY(!box);
        QCoreApplication::processEvents();
        QCOMPARE(answers, 0);
        QVERIFY(!confirmed);
    }

    void aWaitingCoroutineAlwaysGoesOn_data()
    {
        QTest::addColumn<bool>("parentGoes");
        QTest::addColumn<Confirmation::Choice>("choice");
        QTest::newRow("answered") << false << Confirmation::Choice::confirmed;
        // Unlike a callback, which is simply not called when the page goes, a waiting coroutine
        // has to be resumed or it would hang for good; the lost box therefore counts as cancelled.
        QTest::newRow("parent gone unanswered") << true << Confirmation::Choice::cancelled;
    }

    // A coroutine waiting for the choice gets it, or a cancel when the box went unanswered.
    void aWaitingCoroutineAlwaysGoesOn()
    {
        QFETCH(bool, parentGoes);
        QFETCH(Confirmation::Choice, choice);
        auto page = std::make_unique<QWidget>();
        std::optional<Confirmation::Choice> got;
        // The lambda captures nothing and takes what it needs as parameters, which are kept with
        // the coroutine. The page may be gone when it resumes, so parent is used only to ask; into
        // refers to got, which outlives the wait.
        const auto wait = [](QWidget& parent, std::optional<Confirmation::Choice>& into) -> QCoro::Task<> {
            into = co_await Confirmation::answer(parent, deleteQuestion(false));
        };
        QCoro::Task<> waiting = wait(*page, got);
        // The task runs at once up to its co_await, so the box is already a child of the page
        // here, although the event loop has not run.
        QPointer<Confirmation> box = page->findChild<Confirmation*>();
        QVERIFY(box);
        QVERIFY(!got);
        if (parentGoes)
            page.reset();
        else
            box->confirmButton().click();
        // The coroutine may resume only once events run, so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(got, std::optional(choice));
        QTRY_VERIFY(!box);
    }

    // Only the confirming button runs the confirmed step.
    void askThenRunsOnlyOnConfirm_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("ran");
        // The lambdas are wrapped in Gesture because a row value must have exactly the type of its
        // column; a bare lambda has a type of its own.
        QTest::newRow("confirm") << Gesture([](Confirmation& box) { box.confirmButton().click(); }) << true;
        QTest::newRow("cancel") << Gesture([](Confirmation& box) { box.cancelButton().click(); }) << false;
        QTest::newRow("other") << Gesture([](Confirmation& box) { box.otherButton()->click(); }) << false;
    }

    void askThenRunsOnlyOnConfirm()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, ran);
        QWidget page;
        int runs = 0;
        Confirmation* box = Confirmation::askThen(page, deleteQuestion(false), [&] { ++runs; });
        gesture(*box);
        // Checked right after the gesture, so a confirmed step must have run by then, and exactly
        // once.
        QCOMPARE(runs, ran ? 1 : 0);
    }
};

TAVRIN_TEST(ConfirmationTest)

#include "ConfirmationTest.moc"
