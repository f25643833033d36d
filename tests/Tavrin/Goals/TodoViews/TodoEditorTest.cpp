/*
 * Drives the to-do sheet as a user would, through its fields, buttons, keys and project picker,
 * and then reads the store to see what was kept. A request with a copy of the to-do goes in, the
 * editor works on a draft, and only saving writes to the store. Some tests put the request into
 * the store first, which lets them see whether the sheet closes; others hand it straight to the
 * editor and look only at the saved record. The picker changes the draft alone, and closing it
 * leaves the sheet open.
 */
#include "Tavrin/Goals/Views/TodoEditor.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/RefusalLine.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Goals/Views/TodoSheetPresenter.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/ClickRow.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;

namespace {

// Builds the request for changing a to-do that is already stored: the last value, false, says it
// is not new, and the editor then titles itself "Change To-Do". Every call makes a fresh id, so
// two requests for the same to-do are never equal by id.
TodoSheetRequest changing(const Todo& todo)
{
    return {QUuid::createUuid(), todo, false};
}

} // namespace

class TodoEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The note as it would be stored (trimmed) is held to the cap on handed texts: one unit
    // past it is refused whole, the sheet saying so and keeping the words; the to-do stays as
    // it was.
    void aNotePastTheCapIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at the cap") << QString(65536, u'n') << QString();
        // 2 + 65,536 + 3 = 65,541 units are typed, more than the cap, but the blanks at both ends
        // fall away before the length is measured, so this one is stored.
        QTest::newRow("blanks around it, trimmed to the cap")
            << u"\n "_qs + QString(65536, u'n') + u"  \n"_qs << QString();
        // The message gives the measured length and the cap, both with thousands separators. The
        // row fails if the editor cuts the note to fit instead of refusing it.
        QTest::newRow("one past the cap")
            << QString(65537, u'n')
            << u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
    }
    void aNotePastTheCapIsRefusedWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("Call the printer"), "2026-12-12 00:00",
                                      QStringLiteral("/w/atlas"));
        fixture.todos().setTodoSheet(changing(todo));
        // The request has to be set before this line, as the optional is dereferenced here. Going
        // through the store also lets the checks below tell a closed sheet from an open one.
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        editor.noteField()->setPlainText(typed);
        editor.saveButton()->click();
        QCOMPARE(editor.refusalLine()->text(), refusal);
        QCOMPARE(editor.refusalLine()->isHidden(), refusal.isEmpty());
        const Todo stored = *fixture.todos().todo(todo.id);
        if (refusal.isEmpty()) {
            // An accepted note is stored without its outer blanks, and saving clears the request,
            // which closes the sheet.
            QCOMPARE(stored.note, std::optional(typed.trimmed()));
            QVERIFY(!fixture.todos().todoSheet());
        } else {
            // The to-do was added without a note, so an empty optional here means that nothing was
            // written, not even a shortened note.
            QCOMPARE(stored.note, std::nullopt);
            QCOMPARE(editor.noteField()->toPlainText(), typed);
            QVERIFY(fixture.todos().todoSheet()); // the sheet stays open
        }
    }

    void savingTrimsAndKeepsTheRestOfTheRecord()
    {
        test::TodoViewsFixture fixture;
        Todo todo = fixture.add(QStringLiteral("Old"), "2026-12-12 09:00", QStringLiteral("/w/atlas"));
        // The test never sets the mail link or the reminder mark in the editor. A save that built
        // a new record from the visible fields alone would lose both.
        todo.mail = QStringLiteral("work:7");
        todo.remindedAt = fixture.now;
        fixture.todos().saveTodo(todo);
        fixture.todos().setTodoSheet(changing(todo));
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Change To-Do"));
        editor.textField()->setText(QStringLiteral("  \n New text \t"));
        // A note of nothing but blanks is stored as no note at all, not as an empty string.
        editor.noteField()->setPlainText(QStringLiteral("   "));
        editor.save();
        const Todo saved = *fixture.todos().todo(todo.id);
        QCOMPARE(saved.text, QStringLiteral("New text"));
        QCOMPARE(saved.note, std::nullopt);
        QCOMPARE(saved.mail, todo.mail);
        QCOMPARE(saved.createdAt, todo.createdAt);
        QCOMPARE(saved.project, todo.project);
        // The day is unchanged (a due is kept as its day's start), so the reminder mark stays.
        QCOMPARE(saved.due, std::optional(fixture.at("2026-12-12 00:00")));
        QCOMPARE(saved.remindedAt, todo.remindedAt);
        QVERIFY(!fixture.todos().todoSheet());
    }

    // What changed while the editor was open (done, a new day from elsewhere) survives a save
    // that changed other fields.
    void savingKeepsWhatChangedMeanwhile()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("Old"), "2026-12-12 00:00", QStringLiteral("/w/atlas"));
        fixture.todos().setTodoSheet(changing(todo));
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        fixture.todos().setTodoDone(todo.id, true);
        // Read again after the to-do was marked done. Saving the older copy with a new day would
        // write back a record without the done mark, and the test would no longer cover both
        // changes.
        Todo moved = *fixture.todos().todo(todo.id);
        moved.due = fixture.at("2026-12-20 00:00");
        fixture.todos().saveTodo(moved);
        // The editor's request still holds the to-do as open and due on December 12. Only the text
        // is edited, so saving has to put just that onto the stored record and leave the newer
        // done mark and December 20 alone.
        editor.textField()->setText(QStringLiteral("New text"));
        editor.save();
        const Todo saved = *fixture.todos().todo(todo.id);
        QCOMPARE(saved.text, QStringLiteral("New text"));
        QVERIFY(!saved.open());
        QCOMPARE(saved.due, std::optional(fixture.at("2026-12-20 00:00")));
        QCOMPARE(saved.project, todo.project);
    }

    void aBlankTextCannotBeSaved()
    {
        test::TodoViewsFixture fixture;
        // Asks for the sheet without storing a to-do, which is why the list of to-dos can still be
        // empty after the refused save below.
        fixture.todos().newTodo(QString());
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        QCOMPARE(editor.windowTitle(), QStringLiteral("New To-Do"));
        editor.textField()->setText(QStringLiteral(" \n "));
        QVERIFY(!editor.saveButton()->isEnabled());
        // Called directly, past the disabled button, so save() itself has to refuse a blank text.
        // Other ways to it, such as a key, do not depend on the button's state.
        editor.save();
        QVERIFY(fixture.todos().todos().empty());
        QVERIFY(fixture.todos().todoSheet()); // still open
        editor.textField()->setText(QStringLiteral("Call"));
        QVERIFY(editor.saveButton()->isEnabled());
    }

    void theDateSwitchAndQuickDays()
    {
        test::TodoViewsFixture fixture;
        const Todo undated = fixture.add(QStringLiteral("Someday"), nullptr);
        // The request goes straight to the editor and not through the store. Saving still finds
        // the stored to-do, by its id.
        TodoEditor editor(fixture.todos(), changing(undated));
        QVERIFY(!editor.dateToggle()->isChecked());
        editor.dateToggle()->setChecked(true);
        // A to-do without a day gets today's date from the fixture's clock when the switch goes
        // on, not the date of the machine.
        QCOMPARE(editor.dateField()->date(), QDate(2026, 12, 9));
        // Ten minutes before midnight, one day ahead must still be December 10: whole calendar
        // days are counted, not hours.
        fixture.now = fixture.at("2026-12-09 23:50");
        editor.setDueDaysAhead(1);
        QCOMPARE(editor.dateField()->date(), QDate(2026, 12, 10));
        // Counted from today again and not from the December 10 now in the field: 9 + 7 gives
        // December 16, where adding to the field would give the 17th.
        editor.setDueDaysAhead(7);
        editor.save();
        QCOMPARE(fixture.todos().todo(undated.id)->due, std::optional(fixture.at("2026-12-16 00:00")));

        const Todo dated = fixture.add(QStringLiteral("Dated"), "2026-12-20 09:00");
        TodoEditor off(fixture.todos(), changing(dated));
        // Switching the date off removes the due day on saving, although the to-do had one before.
        off.dateToggle()->setChecked(false);
        off.save();
        QCOMPARE(fixture.todos().todo(dated.id)->due, std::nullopt);
    }

    void theProjectPickerSetsOrClearsTheProject()
    {
        test::TodoViewsFixture fixture;
        const FolderCache atlas = test::absentProject(QStringLiteral("Atlas"));
        const FolderCache beta = test::absentProject(QStringLiteral("beta"));
        // Handed over with beta first. The picker below shows Atlas before beta, so it orders the
        // projects itself.
        fixture.store().setCachedFolders({beta, atlas});
        // This path belongs to none of the cached folders, so the label falls back to its last
        // part, "zeta".
        const Todo todo = fixture.add(QStringLiteral("T"), nullptr, QStringLiteral("/gone/zeta"));
        TodoEditor editor(fixture.todos(), changing(todo));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Taken once the window is exposed, when the layout has settled, because the height after
        // closing the picker is compared with it.
        const int closedHeight = editor.height();
        QCOMPARE(editor.projectLabel()->text(), QStringLiteral("zeta"));
        editor.openProjectPicker();
        // Waited for, as the sheet may grow only after the event loop has run.
        QTRY_VERIFY(editor.height() > closedHeight);
        QCOMPARE(editor.projectPicker()->names(),
                 (QStringList{QStringLiteral("No project"), QStringLiteral("Atlas"), QStringLiteral("beta")}));
        // The search ignores case ("BE" finds "beta"), and "No project" stays in the list whatever
        // is typed here, so the project can still be cleared.
        editor.projectSearch()->setText(QStringLiteral("BE"));
        QCOMPARE(editor.projectPicker()->names(), (QStringList{QStringLiteral("No project"), QStringLiteral("beta")}));
        QVERIFY(test::clickRow(*editor.projectList(), QStringLiteral("project:") + beta.path));
        QCOMPARE(editor.projectLabel()->text(), QStringLiteral("beta"));
        QVERIFY(editor.projectPicker()->isHidden());
        // Without the picker the sheet is as high as before it opened.
        QTRY_COMPARE(editor.height(), closedHeight);
        editor.openProjectPicker();
        QCOMPARE(editor.projectSearch()->text(), QString());
        // From the keyboard: the arrows only move, Return chooses and leaves the sheet open.
        editor.projectList()->setFocus();
        // The list has three rows, so two steps up reach the first from any of them. The extra
        // press has to stay there. This needs the full list, which the emptied search above gives.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(editor.projectList(), Qt::Key_Up);
        QCOMPARE(editor.projectList()->currentIndex().data(RowListModel::KeyRole).toString(), QStringLiteral("none"));
        QVERIFY(!editor.projectPicker()->isHidden());
        QCOMPARE(editor.projectLabel()->text(), QStringLiteral("beta"));
        QTest::keyClick(editor.projectList(), Qt::Key_Return);
        QCOMPARE(editor.projectLabel()->text(), QStringLiteral("None"));
        QVERIFY(editor.projectPicker()->isHidden());
        QVERIFY(editor.isVisible());
        // Choosing "No project" has changed only the draft and its label. The stored path stays
        // until save() removes it.
        QCOMPARE(fixture.todos().todo(todo.id)->project, std::optional(QStringLiteral("/gone/zeta")));
        editor.save();
        QCOMPARE(fixture.todos().todo(todo.id)->project, std::nullopt);
    }

    // The open picker follows the watched projects: the line the keys are on stays current and
    // selected, and the list keeps its place.
    void theOpenPickerKeepsItsLineThroughAnUpdate()
    {
        test::TodoViewsFixture fixture;
        std::vector<FolderCache> folders;
        for (const char* name : {"Atlas", "Beacon", "Cellar", "Delta", "Ember", "Falcon", "Garnet", "Harbor"})
            folders.push_back(test::absentProject(QString::fromLatin1(name)));
        fixture.store().setCachedFolders(folders);
        // "No project" is row 0, so the folder at index 6 stands in row 7, the row the loop below
        // stops at.
        const QString garnet = QStringLiteral("project:") + folders[6].path;
        const Todo todo = fixture.add(QStringLiteral("T"), nullptr);
        TodoEditor editor(fixture.todos(), changing(todo));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.openProjectPicker();
        ChoiceList& list = *editor.projectList();
        list.setFocus();
        // Capped at nine presses for the nine rows, so a list that ignores the keys fails the
        // checks below instead of looping forever.
        for (int step = 0; step < 9 && list.currentIndex().row() < 7; ++step)
            QTest::keyClick(&list, Qt::Key_Down);
        QVERIFY(!editor.projectPicker()->isHidden()); // moving chose nothing
        QCOMPARE(list.currentIndex().data(RowListModel::KeyRole).toString(), garnet);
        // The list must really be scrolled here. At 0, the later comparison would also pass for a
        // list that had jumped back to its top.
        QVERIFY(list.verticalScrollBar()->value() > 0);
        const int scrolled = list.verticalScrollBar()->value();

        folders.push_back(test::absentProject(QStringLiteral("Zenith"))); // below: nothing above moves
        fixture.store().setCachedFolders(folders);
        QCOMPARE(editor.projectPicker()->names().last(), QStringLiteral("Zenith"));
        QCOMPARE(list.currentIndex().data(RowListModel::KeyRole).toString(), garnet);
        // Checked apart from the current row, as the two are separate in a Qt view: an update
        // could keep one and lose the other.
        QCOMPARE(list.selectedRoute(), std::optional(garnet));
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);
        QVERIFY(list.hasFocus());
    }

    // The picker closes without a choice, by "Change…" again or by Escape, and the sheet stays.
    void thePickerClosesWithoutAChoice()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("T"), nullptr, QStringLiteral("/w/atlas"));
        fixture.todos().setTodoSheet(changing(todo));
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        const auto buttons = editor.findChildren<QPushButton*>();
        // The button is looked up by its caption, so a changed caption fails at the check below,
        // before the iterator is dereferenced.
        const auto found = std::find_if(buttons.begin(), buttons.end(),
                                        [](QPushButton* b) { return b->text() == QStringLiteral("Change…"); });
        QVERIFY(found != buttons.end());
        QPushButton* change = *found;
        change->click();
        QVERIFY(!editor.projectPicker()->isHidden());
        change->click();
        QVERIFY(editor.projectPicker()->isHidden());
        change->click();
        // With the picker open, Escape in the search closes only the picker. Further down, with
        // the picker closed, the same key in the text field closes the whole sheet and drops the
        // request.
        QTest::keyClick(editor.projectSearch(), Qt::Key_Escape);
        QVERIFY(editor.projectPicker()->isHidden());
        QVERIFY(fixture.todos().todoSheet());
        QCOMPARE(editor.draft().project, std::optional(QStringLiteral("/w/atlas")));
        QTest::keyClick(editor.textField(), Qt::Key_Escape);
        QVERIFY(!fixture.todos().todoSheet());
        // Compares the whole record, so closing by Escape must not have written any field.
        QCOMPARE(*fixture.todos().todo(todo.id), todo);
    }

    // The labels' sizes, and the date field's label for assistive technology.
    void theSheetsLabels()
    {
        test::TodoViewsFixture fixture;
        TodoEditor editor(fixture.todos(), changing(fixture.add(QStringLiteral("T"), nullptr)));
        QCOMPARE(editor.dateField()->accessibleName(), QStringLiteral("Date"));
        QCOMPARE(editor.projectLabel()->font().pixelSize(), 13);
        QCOMPARE(editor.projectLabel()->font().weight(), QFont::DemiBold);
        QCOMPARE(editor.noteField()->font().pixelSize(), 13);
        for (const QString& text : {QStringLiteral("Project"), QStringLiteral("Note")}) {
            const auto labels = editor.findChildren<QLabel*>();
            const auto label = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
            // The test for end() comes first, so a missing label fails with its name as the
            // message and is never dereferenced.
            QVERIFY2(label != labels.end() && (*label)->font().pixelSize() == 13, qPrintable(text));
        }
    }

    // Return in the text field does nothing while the text is blank, then saves, once: not
    // again through the sheet's default button.
    void returnInTheTextSavesOnce()
    {
        test::TodoViewsFixture fixture;
        fixture.todos().newTodo(QString());
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Counts stores from here on, after the sheet was asked for. Return on blanks must leave
        // it at 0, and Return on a real text must bring it to 1, where a second save through the
        // default button would make it 2.
        QSignalSpy saved(&fixture.todos(), &TodoStore::todosChanged);
        QTest::keyClicks(editor.textField(), QStringLiteral("  "));
        QTest::keyClick(editor.textField(), Qt::Key_Return);
        QCOMPARE(saved.size(), 0);
        QVERIFY(fixture.todos().todoSheet());
        // Typed after the two blanks, so the field holds "  Call"; the stored text is "Call".
        QTest::keyClicks(editor.textField(), QStringLiteral("Call"));
        QTest::keyClick(editor.textField(), Qt::Key_Return);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(fixture.todos().todos().front().text, QStringLiteral("Call"));
        QVERIFY(!fixture.todos().todoSheet());
    }

    void cancelKeepsTheStoredToDo()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("T"), nullptr, QStringLiteral("/w/atlas"));
        fixture.todos().setTodoSheet(changing(todo));
        TodoEditor editor(fixture.todos(), *fixture.todos().todoSheet());
        // Changes the project and the text, so the comparison with the stored record below covers
        // both kinds of edit.
        editor.chooseProject(std::nullopt);
        editor.textField()->setText(QStringLiteral("Changed"));
        editor.cancel();
        QCOMPARE(*fixture.todos().todo(todo.id), todo);
        QVERIFY(!fixture.todos().todoSheet());
    }

    void thePresenterFollowsTheRequest()
    {
        test::TodoViewsFixture fixture;
        // Asking twice for the same store gives the same presenter, so a request does not open two
        // sheets.
        TodoSheetPresenter& presenter = TodoSheetPresenter::of(fixture.todos());
        QCOMPARE(&TodoSheetPresenter::of(fixture.todos()), &presenter);
        fixture.todos().newTodo(QStringLiteral("From the header"));
        QVERIFY(presenter.editor());
        QCOMPARE(presenter.editor()->textField()->text(), QStringLiteral("From the header"));
        fixture.todos().setTodoSheet(std::nullopt);
        // Waited for, as the editor may go only after the event loop has run, not within the call
        // that clears the request.
        QTRY_VERIFY(!presenter.editor());
    }
};

TAVRIN_TEST(TodoEditorTest)
#include "TodoEditorTest.moc"
