/*
 * Drives a checklist panel through its named child widgets and compares what it shows, sends and
 * stores with expected English and German texts. All tests but the one for the task row's summary
 * build a PanelRig, which joins a model to a panel and answers the model's load and send calls
 * from two plain fields. The order is fixed: set `tasks`, call load(), click a row, then tap
 * buttons by object name. Lookups count visible children alone, so a widget that is hidden and one
 * that was never made look the same to a test. Texts follow the default locale, which is set anew
 * around each test.
 */
#include "QuillonKit/Checklists/ChecklistTaskRows.h"
#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Views/Overlay/QVNChecklistPanel.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Without `mineStatus` the task has no own run at all, which is not the same as a run with an
// empty status. A description can likewise be absent or present but empty.
ChecklistTask titledTask(const QString& id, const QString& title, std::vector<QString> steps,
                         std::optional<QString> mineStatus = {}, std::optional<QString> description = {})
{
    // The values go in by position, so a field added to or moved within ChecklistTask has to be
    // matched here.
    ChecklistTask made{id, title, std::move(description), std::move(steps), std::nullopt, std::nullopt};
    if (mineStatus)
        made.mine = ChecklistRun{*mineStatus, {}, std::nullopt, std::nullopt};
    return made;
}

// Counts from 1, so the number in a text equals the number in the step's widget names:
// stepTexts(3) gives "Step text 1" to "Step text 3", and qvn_checklist_pass_2 belongs to "Step
// text 2". A count of 0 gives no steps.
std::vector<QString> stepTexts(int count)
{
    std::vector<QString> texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back(u"Step text "_qs + QString::number(i));
    return texts;
}

// A panel over a model whose loads answer `tasks` and whose sends answer `status` (none: fail).
struct PanelRig {
    // The callbacks capture `this` and read the fields when they run, not when the rig is built,
    // so a test may change `tasks` or `status` between two calls. It also ties the rig to its
    // address: it must stay where it was made.
    explicit PanelRig(double maxHeight = 400)
        : model(
            [this]() -> QCoro::Task<std::vector<ChecklistTask>> {
                // A copy: a co_return of the member would move it out.
                std::vector<ChecklistTask> answer = tasks;
                co_return answer;
            },
            [this](QString, std::vector<ChecklistStepResult>, std::optional<QString>) -> QCoro::Task<QString> {
                // An empty `status` turns the send into a thrown error, the way to reach the
                // panel's error line without a server.
                if (!status)
                    throw QuillonKitError::httpStatus(502, u"bad gateway"_qs);
                co_return *status;
            }),
          panel(
              model, maxHeight, [this](QString sentStatus) { sent << sentStatus; }, [this] { ++closed; })
    {
        panel.resize(440, 300);
        // A child of a hidden window reports isVisible() as false, so without this call shown()
        // would find nothing.
        panel.show();
    }

    // The loader copies `tasks` as they stand when it runs; a later change to the field stays
    // unseen until the loader runs again.
    void load() { finish(model.load()); }

    // The one shown child of that name.
    template <typename Widget = QWidget>
    Widget* shown(const QString& name)
    {
        // Several children can bear one name, for instance the verdict buttons of the full page
        // and of the collapsed line. findChild() would stop at the first match even if that one is
        // hidden.
        for (Widget* child : panel.findChildren<Widget*>(name))
            if (child->isVisible())
                return child;
        return nullptr;
    }
    template <typename Widget = QWidget>
    Widget* need(const QString& name)
    {
        Widget* found = shown<Widget>(name);
        // QVERIFY cannot be used in a function that returns a value, as it leaves with a plain
        // return. qFatal ends the whole test program and names the widget, where a null pointer
        // would crash in the caller without a hint.
        if (!found)
            qFatal("%s is not shown", qPrintable(name));
        return found;
    }
    // What a person sees once the layouts queued by the last change have run.
    bool shot(const QString& name)
    {
        QCoreApplication::sendPostedEvents();
        return saveShot(panel, name);
    }
    QString text(const QString& name) { return need<QLabel>(name)->text(); }
    // click() does nothing on a disabled button and reports nothing either, so a test that depends
    // on the tap has to check its effect.
    void tap(const QString& name) { need<QAbstractButton>(name)->click(); }
    bool selected(const QString& name) { return need<QAbstractButton>(name)->isChecked(); }
    void openRow(int row)
    {
        auto* list = need<QListView>(u"qvn_checklist_tasks"_qs);
        // visualRect() answers in viewport coordinates, hence the click on the viewport and not on
        // the list itself. The row counts from 0 and has to be in view, because nothing scrolls to
        // it.
        const QRect place = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // The order of the members matters. The fields the callbacks use come before `model`, and
    // `model` before `panel`, which is built on it; destruction runs the other way, so the panel
    // goes first and no callback outlives its data.
    std::vector<ChecklistTask> tasks;
    // The answer of the simulated service to a send. It need not agree with the verdicts tapped in
    // the panel.
    std::optional<QString> status = u"passed"_qs;
    QStringList sent;
    int closed = 0;
    QVNChecklistModel model;
    QVNChecklistPanel panel;
};

} // namespace

// QtTest runs a slot once for each row of its `_data` partner and calls init() and cleanup()
// around each row, so a locale set by one row does not reach the next.
class ChecklistPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The default locale belongs to the whole process, so a test that switches to German would
    // otherwise leave it to the tests after it.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theVerdictButtonsOfAStepExcludeEachOtherAndOpenItsNote_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("selected"); // names of the selected buttons of steps 1-2
        QTest::addColumn<QString>("noteOpen"); // the note field shown, or empty
        QTest::addColumn<QString>("progress");
        // A second tap on the same verdict takes it back: nothing is selected and the count
        // returns from 1 to 0.
        QTest::newRow("works twice") << QStringList{u"qvn_checklist_pass_1"_qs, u"qvn_checklist_pass_1"_qs} << QString()
                                     << QString() << u"0 of 5 steps checked"_qs;
        // The other verdict replaces the first, so the step still counts once, and the negative
        // verdict opens the note field.
        QTest::newRow("works then not") << QStringList{u"qvn_checklist_pass_1"_qs, u"qvn_checklist_fail_1"_qs}
                                        << u"fail_1"_qs << u"qvn_checklist_note_1"_qs << u"1 of 5 steps checked"_qs;
        // Taking back a negative verdict leaves the note it opened on screen, so the open note
        // does not depend on the verdict still being there.
        QTest::newRow("does not work twice") << QStringList{u"qvn_checklist_fail_2"_qs, u"qvn_checklist_fail_2"_qs}
                                             << QString() << u"qvn_checklist_note_2"_qs << u"0 of 5 steps checked"_qs;
        // The expected names are in sorted order, not in the order of the taps.
        QTest::newRow("two steps") << QStringList{u"qvn_checklist_pass_2"_qs, u"qvn_checklist_pass_1"_qs}
                                   << u"pass_1 pass_2"_qs << QString() << u"2 of 5 steps checked"_qs;
    }
    void theVerdictButtonsOfAStepExcludeEachOtherAndOpenItsNote()
    {
        QFETCH(QStringList, taps);
        QFETCH(QString, selected);
        QFETCH(QString, noteOpen);
        QFETCH(QString, progress);
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Export a report"_qs, stepTexts(5))};
        rig.load();
        rig.openRow(0);
        for (const QString& name : taps)
            rig.tap(name);
        QStringList on;
        for (const QString& kind : {u"pass_"_qs, u"fail_"_qs})
            for (int step = 1; step <= 2; ++step)
                if (rig.selected(u"qvn_checklist_"_qs + kind + QString::number(step)))
                    on << kind + QString::number(step);
        // The scan meets the pass buttons before the fail buttons; sorting makes the joined text
        // independent of that.
        on.sort();
        QCOMPARE(on.join(u' '), selected);
        QStringList notes;
        // Looks at all five steps, not just the tapped ones: a second open note would lengthen the
        // joined text and fail the compare, so this also holds the rule of one open note.
        for (int step = 1; step <= 5; ++step)
            if (rig.shown(u"qvn_checklist_note_"_qs + QString::number(step)))
                notes << u"qvn_checklist_note_"_qs + QString::number(step);
        QCOMPARE(notes.join(u' '), noteOpen);
        QCOMPARE(rig.text(u"qvn_checklist_progress"_qs), progress);
        // Sending needs at least one verdict. `selected` can stand for that because the taps of
        // the table stay within steps 1 and 2, the two that were scanned.
        QCOMPARE(rig.need<QPushButton>(u"qvn_checklist_send"_qs)->isEnabled(), !selected.isEmpty());
        // The hint is the same in each row, since at most 2 of the 5 steps get a verdict.
        QCOMPARE(rig.text(u"qvn_checklist_hint"_qs), u"Unchecked steps count as open."_qs);
    }

    void aNoteKeepsItsTextAndIconWhenAnotherStepsNoteOpens()
    {
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Export"_qs, stepTexts(3))};
        rig.load();
        rig.openRow(0);
        // The note button opens the field without giving a verdict.
        rig.tap(u"qvn_checklist_note_button_1"_qs);
        QTest::keyClicks(rig.need<QLineEdit>(u"qvn_checklist_note_1"_qs), u"froze"_qs);
        rig.tap(u"qvn_checklist_note_button_2"_qs);
        QVERIFY(!rig.shown(u"qvn_checklist_note_1"_qs));
        QVERIFY(rig.shown(u"qvn_checklist_note_2"_qs));
        // The text is in the model without Return being pressed, and it is looked up by the same
        // number as in the widget's name.
        QCOMPARE(rig.model.notes().at(1), u"froze"_qs);
        // The glyph tells whether a note has text, not whether its field is open: step 1 is closed
        // with text and shows the bubble, step 2 is open but empty and shows the pencil.
        QCOMPARE(rig.need(u"qvn_checklist_note_button_1"_qs)->property("qvnGlyph").toString(), u"text.bubble.fill"_qs);
        QCOMPARE(rig.need(u"qvn_checklist_note_button_2"_qs)->property("qvnGlyph").toString(), u"square.and.pencil"_qs);
        // Typed and taken back: the pencil again.
        rig.tap(u"qvn_checklist_note_button_1"_qs);
        auto* note = rig.need<QLineEdit>(u"qvn_checklist_note_1"_qs);
        note->selectAll();
        QTest::keyClick(note, Qt::Key_Backspace);
        // The entry can still be read after the text is gone and holds an empty string.
        QCOMPARE(rig.model.notes().at(1), QString());
        QCOMPARE(rig.need(u"qvn_checklist_note_button_1"_qs)->property("qvnGlyph").toString(), u"square.and.pencil"_qs);
    }

    void theCollapsedLineOffersTheLowestStepWithoutAVerdict()
    {
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Export"_qs, stepTexts(3))};
        rig.load();
        rig.openRow(0);
        rig.tap(u"qvn_checklist_pass_2"_qs);
        rig.tap(u"qvn_checklist_collapse"_qs);
        QVERIFY(rig.panel.isCollapsed());
        QVERIFY(!rig.shown(u"qvn_checklist_back"_qs));
        QVERIFY(!rig.shown(u"qvn_checklist_hint"_qs));
        // The counter names the step on offer, not how many are done. With step 2 checked the
        // lowest open one is 1, giving "1/3"; after the verdict on step 1 the next is 3, giving
        // "3/3", although two steps are checked by then.
        QCOMPARE(rig.text(u"qvn_checklist_next_counter"_qs), u"1/3"_qs);
        QCOMPARE(rig.text(u"qvn_checklist_next_text"_qs), u"Step text 1"_qs);
        rig.tap(u"qvn_checklist_fail_1"_qs);
        QCOMPARE(rig.text(u"qvn_checklist_next_counter"_qs), u"3/3"_qs);
        rig.tap(u"qvn_checklist_pass_3"_qs);
        // With no step left to offer the line drops its counter.
        QVERIFY(!rig.shown(u"qvn_checklist_next_counter"_qs));
        QVERIFY(rig.need<QPushButton>(u"qvn_checklist_send_collapsed"_qs)->isEnabled());
        QVERIFY(rig.shot(u"checklist-collapsed-all-checked"_qs));
        // Expanded, the verdict given down there shows, and the note it opened is there.
        rig.tap(u"qvn_checklist_collapse"_qs);
        QVERIFY(rig.selected(u"qvn_checklist_fail_1"_qs));
        QVERIFY(rig.shown(u"qvn_checklist_note_1"_qs));
        // Step 2 already passed, so this tap takes its verdict back. It is then the lowest step
        // without one, and the counter reads "2/3" although step 3 has its verdict.
        rig.tap(u"qvn_checklist_pass_2"_qs);
        rig.tap(u"qvn_checklist_collapse"_qs);
        QCOMPARE(rig.text(u"qvn_checklist_next_counter"_qs), u"2/3"_qs);
        QVERIFY(rig.shot(u"checklist-collapsed-next-step"_qs));
    }

    void aTaskWithoutStepsCannotBeSent()
    {
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Nothing to do"_qs, {})};
        rig.load();
        rig.openRow(0);
        QCOMPARE(rig.text(u"qvn_checklist_progress"_qs), u"0 of 0 steps checked"_qs);
        // With no steps none is unchecked, so the hint reads as complete. The send button must
        // therefore depend on a verdict being given and not on the absence of open steps, in the
        // full page and the collapsed line alike.
        QCOMPARE(rig.text(u"qvn_checklist_hint"_qs), u"All steps checked."_qs);
        QVERIFY(!rig.need<QPushButton>(u"qvn_checklist_send"_qs)->isEnabled());
        rig.tap(u"qvn_checklist_collapse"_qs);
        QVERIFY(!rig.need<QPushButton>(u"qvn_checklist_send_collapsed"_qs)->isEnabled());
    }

    void aTaskRowSumsUpTheOwnLastRun_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("status"); // "-": no own run
        QTest::addColumn<QString>("summary");
        QTest::newRow("failed") << u"en"_qs << 5 << u"failed"_qs << u"5 steps · last: failed"_qs;
        QTest::newRow("failed, German") << u"de"_qs << 5 << u"failed"_qs << u"5 Schritte · zuletzt: fehlgeschlagen"_qs;
        QTest::newRow("not tested") << u"en"_qs << 3 << u"-"_qs << u"3 steps · not tested yet"_qs;
        QTest::newRow("not tested, German") << u"de"_qs << 3 << u"-"_qs << u"3 Schritte · noch nicht getestet"_qs;
        QTest::newRow("one step") << u"en"_qs << 1 << u"passed"_qs << u"1 steps · last: passed"_qs;
        // The status is compared letter by letter: "Passed" is not "passed" and falls to
        // "incomplete", as an unknown word such as "running" does.
        QTest::newRow("other letters") << u"en"_qs << 2 << u"Passed"_qs << u"2 steps · last: incomplete"_qs;
        QTest::newRow("other word, German")
            << u"de"_qs << 2 << u"running"_qs << u"2 Schritte · zuletzt: unvollständig"_qs;
    }
    void aTaskRowSumsUpTheOwnLastRun()
    {
        QFETCH(QString, language);
        QFETCH(int, steps);
        QFETCH(QString, status);
        QFETCH(QString, summary);
        // Has to come before lastResult(), which picks its language when it is called. No panel is
        // needed for that.
        QLocale::setDefault(QLocale(language));
        const ChecklistTask row = titledTask(u"t"_qs, u"T"_qs, stepTexts(steps),
                                             status == u"-" ? std::nullopt : std::optional(status));
        QCOMPARE(ChecklistTaskRows::lastResult(row), summary);
    }

    void theListSaysWhenItLoadsWhenItIsEmptyAndWhatWasSent()
    {
        PanelRig rig;
        // Before the first load the model has no tasks, so the panel stands on its list page with
        // the line for an empty list.
        QCOMPARE(rig.text(u"qvn_checklist_title"_qs), u"What to test"_qs);
        QVERIFY(!rig.shown(u"qvn_checklist_progress"_qs));
        QCOMPARE(rig.text(u"qvn_checklist_empty"_qs), u"Nothing to test right now."_qs);
        rig.tasks = {titledTask(u"t-1"_qs, u"Export a report"_qs, stepTexts(2)),
                     titledTask(u"t-2"_qs, u"Import a folder with a long name that wraps onto a second line"_qs,
                                stepTexts(4), u"passed"_qs)};
        rig.load();
        QVERIFY(!rig.shown(u"qvn_checklist_empty"_qs));
        QVERIFY(rig.shot(u"checklist-list"_qs));
        rig.openRow(0);
        QCOMPARE(rig.text(u"qvn_checklist_title"_qs), u"Export a report"_qs);
        rig.tap(u"qvn_checklist_fail_2"_qs);
        QTest::keyClicks(rig.need<QLineEdit>(u"qvn_checklist_note_2"_qs), u"nothing happens"_qs);
        QVERIFY(rig.shot(u"checklist-task-page"_qs));
        // Changes what the next load will answer, not what the model holds now. The check of the
        // model's first task further down can pass only if the send is followed by a new load.
        rig.tasks.front().mine = ChecklistRun{u"failed"_qs, {}, std::nullopt, std::nullopt};
        rig.status = u"failed"_qs;
        rig.tap(u"qvn_checklist_send"_qs);
        // The send is a coroutine that may finish after the tap returns, so its outcome is awaited
        // in the event loop.
        QTRY_COMPARE(rig.sent, QStringList{u"failed"_qs});
        QTRY_VERIFY(rig.shown(u"qvn_checklist_sent"_qs));
        QCOMPARE(rig.text(u"qvn_checklist_sent"_qs), u"Sent — failed"_qs);
        QCOMPARE(rig.model.tasks().front().mine->status, u"failed"_qs);
        // The back button belongs to the task page; its absence shows that the panel returned to
        // the list by itself.
        QVERIFY(!rig.shown(u"qvn_checklist_back"_qs));
        QVERIFY(rig.shot(u"checklist-sent"_qs));
        // Opening a task again takes the line away.
        rig.openRow(1);
        // The check is made on the list page, where the line had been. On the task page it would
        // say nothing about whether the line returns with the list.
        rig.tap(u"qvn_checklist_back"_qs);
        QVERIFY(!rig.shown(u"qvn_checklist_sent"_qs));
    }

    void aFailedSendStaysOnTheTaskPageWithItsReason()
    {
        PanelRig rig;
        rig.status = std::nullopt;
        rig.tasks = {titledTask(u"t-1"_qs, u"Export"_qs, stepTexts(2), std::nullopt, u"Try the export."_qs)};
        rig.load();
        rig.openRow(0);
        QCOMPARE(rig.text(u"qvn_checklist_description"_qs), u"Try the export."_qs);
        // A verdict is needed first, as the send button is disabled without one and the next tap
        // would do nothing.
        rig.tap(u"qvn_checklist_pass_1"_qs);
        rig.tap(u"qvn_checklist_send"_qs);
        QTRY_VERIFY(rig.shown(u"qvn_checklist_error"_qs));
        // Only the start is compared; the reason after it comes from the thrown error.
        QVERIFY(rig.text(u"qvn_checklist_error"_qs).startsWith(u"Could not send: "_qs));
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.selected(u"qvn_checklist_pass_1"_qs));
        QVERIFY(rig.shot(u"checklist-send-failed"_qs));
        rig.tap(u"qvn_checklist_collapse"_qs);
        QVERIFY(!rig.shown(u"qvn_checklist_error"_qs));
        // Expanded again first, because the collapsed panel has no back button to tap.
        rig.tap(u"qvn_checklist_collapse"_qs);
        rig.tap(u"qvn_checklist_back"_qs);
        rig.openRow(0);
        QVERIFY(!rig.shown(u"qvn_checklist_error"_qs));
    }

    void anEmptyDescriptionShowsNoLine()
    {
        PanelRig rig;
        // Here the description is present but empty, unlike the default of none, and it must be
        // treated the same.
        rig.tasks = {titledTask(u"t-1"_qs, u"Export"_qs, stepTexts(1), std::nullopt, QString())};
        rig.load();
        rig.openRow(0);
        QVERIFY(!rig.shown(u"qvn_checklist_description"_qs));
    }

    void theScrollAreasKeepToTheirHeightBudget_data()
    {
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<int>("listCap");
        QTest::addColumn<int>("stepsCap");
        // The steps get 20 less than the list at 100 but 90 less at 400, so what is taken off is
        // not a constant: a small budget still leaves the steps 80.
        QTest::newRow("100") << 100.0 << 100 << 80;
        QTest::newRow("400") << 400.0 << 400 << 310;
    }
    void theScrollAreasKeepToTheirHeightBudget()
    {
        QFETCH(double, maxHeight);
        QFETCH(int, listCap);
        QFETCH(int, stepsCap);
        PanelRig rig(maxHeight);
        // Thirty tasks of thirty steps make the content taller than the limits, so the heights
        // measured are the caps and not those of the content.
        for (int i = 0; i < 30; ++i)
            rig.tasks.push_back(titledTask(QString::number(i), u"Task "_qs + QString::number(i), stepTexts(30)));
        rig.load();
        QCOMPARE(rig.need(u"qvn_checklist_tasks"_qs)->height(), listCap);
        rig.openRow(0);
        QCOMPARE(rig.need(u"qvn_checklist_steps"_qs)->height(), stepsCap);
    }

    // The card floats over the window's own lines; its header must not let them through.
    void theHeaderHidesWhatLiesUnderTheCard()
    {
        // The window under the card, made before the rig so that the card leaves it first.
        QWidget window;
        auto* ground = new QWidget(&window);
        ground->setAutoFillBackground(true);
        ground->resize(480, 360);
        auto* lines = new QLabel(ground);
        lines->setText(QStringList(24, u"This Computer calm · 43.87 GB free · Settings Ctrl+,"_qs).join(u'\n'));
        lines->move(0, 0);
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Scan a folder"_qs, stepTexts(2))};
        rig.load();
        // setParent() hides the widget, so it has to be shown again, and raise() puts it above the
        // ground. The window is now the panel's parent and would delete it as a child, though it
        // is a member of the rig; the panel has to be gone before the window is.
        rig.panel.setParent(&window);
        rig.panel.move(20, 10);
        rig.panel.show();
        rig.panel.raise();
        window.resize(480, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();
        // Only the ground changes: the card keeps the window's palette.
        const auto under = [&window, ground](const QColor& colour) {
            QPalette palette = ground->palette();
            palette.setColor(QPalette::Window, colour);
            ground->setPalette(palette);
            return window.grab().toImage();
        };
        // Black and white lie as far apart as colours can, so even a slight transparency shows: a
        // header that lets 1% through would differ by about 3 of 255 levels.
        const QImage dark = under(Qt::black);
        const QImage light = under(Qt::white);
        QVERIFY(saveShot(window, u"checklist-over-lines"_qs));
        // Clear of the rounded corners and the border, every pixel of the header is the same
        // whatever lies under it.
        const QWidget* header = rig.need(u"qvn_checklist_header"_qs);
        const QRect inside = QRect(header->mapTo(&window, QPoint()), header->size()).adjusted(16, 2, -16, -1)
            & window.rect();
        // An empty or tiny rectangle would leave the loops nothing to count, and the test would
        // pass without having looked at the header.
        QVERIFY(inside.height() > 20 && inside.width() > 300);
        int seeThrough = 0;
        // QRect::bottom() and right() name the last row and column inside the rectangle, hence the
        // `<=`.
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                seeThrough += dark.pixel(x, y) != light.pixel(x, y) ? 1 : 0;
        QCOMPARE(seeThrough, 0);
    }

    void theCloseButtonAndTheLanguageOfTheMoment()
    {
        PanelRig rig;
        rig.tasks = {titledTask(u"t-1"_qs, u"Export"_qs, stepTexts(2))};
        rig.load();
        rig.openRow(0);
        QLocale::setDefault(QLocale(QLocale::German));
        // The task page is already open when the language changes; refresh() has to rewrite its
        // texts in place without leaving the page.
        rig.panel.refresh();
        QCOMPARE(rig.text(u"qvn_checklist_progress"_qs), u"0 von 2 Schritten geprüft"_qs);
        QCOMPARE(rig.text(u"qvn_checklist_hint"_qs), u"Ungeprüfte Schritte bleiben offen."_qs);
        QCOMPARE(rig.need(u"qvn_checklist_pass_1"_qs)->accessibleName(), u"Schritt 1 klappt"_qs);
        QCOMPARE(rig.need(u"qvn_checklist_fail_2"_qs)->accessibleName(), u"Schritt 2 klappt nicht"_qs);
        QCOMPARE(rig.need(u"qvn_checklist_collapse"_qs)->accessibleName(), u"Einklappen"_qs);
        QCOMPARE(rig.need<QPushButton>(u"qvn_checklist_send"_qs)->text(), u"Senden"_qs);
        QVERIFY(rig.shot(u"checklist-task-page-german"_qs));
        rig.tap(u"qvn_checklist_close"_qs);
        QCOMPARE(rig.closed, 1);
    }
};

// The moc include after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
TAVRIN_TEST(ChecklistPanelTest)
#include "ChecklistPanelTest.moc"
