/*
 * Drives the goal sheet through its widgets and checks what reaches the fixture's goal store. A
 * test builds a GoalEditor from the store, the project rows of editorRows() and a
 * GoalSheetRequest, which may name a goal to change or a project to start with. Tests that check
 * whether the sheet closes first open it with setGoalSheet() and build the editor from that stored
 * request; the others pass a request directly and look at the editor or the saved goals. Dates are
 * counted from the fixture's today, December 9, 2026.
 */
#include "Tavrin/Goals/Views/GoalEditor.h"
#include "Tavrin/DesignKit/ChoiceList.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/RefusalLine.h"
#include "Tavrin/Goals/Views/GoalMonthPicker.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/ClickRow.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;

namespace {

// The path is built from the lower-cased name, so "Atlas" gets "/w/atlas"; the tests name projects
// by these paths. Without a verdict the row has no decision at all, which is how Cellar stays
// undecided.
SteeringItem editorRow(const QString& name, std::optional<PortfolioDecision::Verdict> verdict, bool frozen = false)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = name;
    row.path = QStringLiteral("/w/") + name.toLower();
    row.frozen = frozen;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
        row.decision = decision;
    }
    return row;
}

// One row for each case the picker tells apart: Atlas and Beacon are offered without a search,
// Cellar has no verdict and turns up only when searched for, and Frost is frozen and is not
// offered even though its verdict matches that of Atlas.
std::vector<SteeringItem> editorRows()
{
    using V = PortfolioDecision::Verdict;
    return {editorRow(QStringLiteral("Atlas"), V::Weiter), editorRow(QStringLiteral("Beacon"), V::Weiter),
            editorRow(QStringLiteral("Cellar"), std::nullopt), editorRow(QStringLiteral("Frost"), V::Weiter, true)};
}

// Names in the order the list shows them; the comparisons depend on that order.
QStringList candidateNames(const GoalEditor& editor)
{
    return editor.candidateList()->names();
}

} // namespace

class GoalEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The goal as it would be stored (trimmed) is held to the cap on handed texts: one unit
    // past it is refused whole, the sheet saying so and keeping the words.
    void aGoalPastTheCapIsRefusedWhole_data()
    {
        // An empty refusal means the goal has to be saved. The cap counts UTF-16 units after
        // trimming, so the row with blanks passes: 3 + 65,536 + 2 = 65,541 units typed, 65,536
        // stored.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at the cap") << QString(65536, u'a') << QString();
        QTest::newRow("blanks around it, trimmed to the cap")
            << u"  \n"_qs + QString(65536, u'a') + u"\t "_qs << QString();
        QTest::newRow("one past the cap")
            << QString(65537, u'a')
            << u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
        // 😀 is two UTF-16 units: 32,769 of them are 65,538 units.
        QTest::newRow("past it in units, within it in characters")
            << QString(32769, u'x').replace(u'x', u"😀"_qs)
            << u"⚠️ Not saved — too long (65,538 characters, at most 65,536). Your words are still here."_qs;
    }
    void aGoalPastTheCapIsRefusedWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::GoalViewsFixture fixture;
        // The sheet is opened in the store as well, so that a save can be seen to close it and a
        // refusal to leave it open.
        fixture.goals().setGoalSheet(GoalSheetRequest{});
        GoalEditor editor(fixture.goals(), editorRows(), *fixture.goals().goalSheet());
        editor.textField()->setPlainText(typed);
        editor.saveButton()->click();
        QCOMPARE(editor.refusalLine()->text(), refusal);
        QCOMPARE(editor.refusalLine()->isHidden(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(fixture.goals().goals().size(), size_t(1));
            // The whole text is compared, which rules out a silent cut at the cap.
            QCOMPARE(fixture.goals().goals().front().text, typed.trimmed());
            QVERIFY(!fixture.goals().goalSheet());
        } else {
            QVERIFY(fixture.goals().goals().empty());
            // On a refusal the field keeps the text exactly as typed, not a trimmed copy.
            QCOMPARE(editor.textField()->toPlainText(), typed);
            QVERIFY(fixture.goals().goalSheet()); // the sheet stays open
        }
    }

    // December 9 plus 30 days is January 8: 22 days to the end of December and 8 more.
    void aNewGoalIsDueThirtyDaysAheadAtTheDaysStart()
    {
        test::GoalViewsFixture fixture;
        GoalEditor editor(fixture.goals(), editorRows(), GoalSheetRequest{});
        QCOMPARE(editor.windowTitle(), QStringLiteral("New Goal"));
        // For a new goal the accessor gives null, so callers must check it before use.
        QVERIFY(!editor.removeButton());
        QVERIFY(!editor.saveButton()->isEnabled());
        // Blanks alone trim to nothing, so saving stays disabled.
        editor.textField()->setPlainText(QStringLiteral(" \n\t "));
        QVERIFY(!editor.saveButton()->isEnabled());
        // Blanks at both ends are dropped on saving, while the line break between the words stays.
        editor.textField()->setPlainText(QStringLiteral("\n  Ten paying\ncustomers  \n"));
        QVERIFY(editor.saveButton()->isEnabled());
        QCOMPARE(editor.dueText(), QStringLiteral("Friday, January 8, 2027"));
        QCOMPARE(editor.distanceText(), QStringLiteral("in 30 days"));
        // The picker opens on the month of the due day.
        QCOMPARE(editor.monthPicker()->title(), QStringLiteral("January 2027"));
        editor.saveButton()->click();
        const Goal saved = fixture.goals().goals().front();
        QCOMPARE(saved.text, QStringLiteral("Ten paying\ncustomers"));
        // The due day is stored as midnight at its start, while setAt holds the store's current
        // moment.
        QCOMPARE(saved.due, fixture.at("2027-01-08 00:00"));
        QCOMPARE(saved.setAt, fixture.goals().now());
        QVERIFY(saved.projects.isEmpty());
    }

    // An overdue goal keeps the day it was due unless the user picks another.
    void anOverdueGoalKeepsItsDueDay()
    {
        test::GoalViewsFixture fixture;
        // November 20 to December 9 makes 10 + 9 = 19 days overdue.
        const Goal late = fixture.add(QStringLiteral("Late"), "2026-11-20 00:00", {QStringLiteral("/w/atlas")});
        fixture.goals().setGoalSheet(GoalSheetRequest{.goal = late});
        GoalEditor editor(fixture.goals(), editorRows(), *fixture.goals().goalSheet());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Change Goal"));
        QCOMPARE(editor.dueText(), QStringLiteral("Friday, November 20, 2026"));
        QCOMPARE(editor.distanceText(), QStringLiteral("19 days overdue"));
        // Only the words change. The same id and due day afterwards show that the goal was
        // rewritten in place with its past date, not moved to a default.
        editor.textField()->setPlainText(QStringLiteral("Late, reworded"));
        editor.saveButton()->click();
        QCOMPARE(fixture.goals().goals().front().due, late.due);
        QCOMPARE(fixture.goals().goals().front().text, QStringLiteral("Late, reworded"));
        QCOMPARE(fixture.goals().goals().front().id, late.id);
        QVERIFY(!fixture.goals().goalSheet());

        GoalEditor again(fixture.goals(), editorRows(), GoalSheetRequest{.goal = fixture.goals().goals().front()});
        // The preset counts from today and not from the old due day: December 9 plus 7 is December
        // 16, whereas November 20 would have given November 27.
        again.presetButton(QStringLiteral("1 Week"))->click();
        QCOMPARE(again.highlightedPresets(), QStringList{QStringLiteral("1 Week")});
        again.saveButton()->click();
        QCOMPARE(fixture.goals().goals().front().due, fixture.at("2026-12-16 00:00"));
    }

    // The due day can be set from the month view or from a preset, and both lead to the same
    // selection. The month shown is separate from it and moves only by step() here.
    void pickingADayInTheMonthView()
    {
        test::GoalViewsFixture fixture;
        GoalEditor editor(fixture.goals(), editorRows(), GoalSheetRequest{});
        GoalMonthPicker& picker = *editor.monthPicker();
        // The picker starts on January 2027, the month of the default due day, so one step back
        // reaches the current month, where past days are disabled.
        picker.step(-1);
        QCOMPARE(picker.title(), QStringLiteral("December 2026"));
        QVERIFY(!picker.dayButton(8)->isEnabled()); // yesterday
        QVERIFY(picker.dayButton(9)->isEnabled()); // today
        // A preset moves the selection, not the paged month.
        editor.presetButton(QStringLiteral("1 Month"))->click();
        QCOMPARE(picker.title(), QStringLiteral("December 2026"));
        QCOMPARE(editor.dueText(), QStringLiteral("Saturday, January 9, 2027"));
        picker.dayButton(31)->click();
        QCOMPARE(editor.dueText(), QStringLiteral("Thursday, December 31, 2026"));
        // Highlighting follows the selected day, not the last preset clicked. December 31 ends
        // both the month and the quarter, so two presets light up and "1 Month" goes out.
        QCOMPARE(editor.highlightedPresets(),
                 (QStringList{QStringLiteral("End of Month"), QStringLiteral("End of Quarter")}));
        QCOMPARE(editor.distanceText(), QStringLiteral("in 22 days"));
        QVERIFY(picker.dayButton(31)->isChecked());
        // Two steps from December cross the year into February 2027.
        picker.step(2);
        QCOMPARE(picker.title(), QStringLiteral("February 2027"));
        // A day the month does not have gives a null button; 2027 is not a leap year, so February
        // stops at 28.
        QVERIFY(!picker.dayButton(29));
        picker.dayButton(28)->click();
        QCOMPARE(picker.title(), QStringLiteral("February 2027"));
        editor.textField()->setPlainText(QStringLiteral("G"));
        editor.saveButton()->click();
        QCOMPARE(fixture.goals().goals().front().due, fixture.at("2027-02-28 00:00"));
    }

    // Two lines when empty, growing with the text up to four, then it scrolls.
    void theGoalTextGrowsFromTwoToFourLines()
    {
        test::GoalViewsFixture fixture;
        GoalEditor editor(fixture.goals(), editorRows(), GoalSheetRequest{});
        // The editor hands out the field under a more general type; the cast is needed for
        // shownLines() and gives null if the field is of another class.
        auto* text = qobject_cast<GrowingTextField*>(editor.textField());
        QVERIFY(text);
        const int empty = text->height();
        QCOMPARE(text->shownLines(), 2);
        text->setPlainText(QStringLiteral("one\ntwo\nthree"));
        QCOMPARE(text->shownLines(), 3);
        // The height has to grow with the line count, not just the reported number of lines.
        QVERIFY(text->height() > empty);
        text->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
        // Six lines of text are held at the maximum of four.
        QCOMPARE(text->shownLines(), 4);
        text->setPlainText(QStringLiteral("one"));
        // The field shrinks again as well: a single line returns it to exactly the height it had
        // when empty.
        QCOMPARE(text->height(), empty);
    }

    // Return in the text saves, as everywhere in the sheet; Shift+Return breaks the line.
    void returnInTheTextSaves()
    {
        test::GoalViewsFixture fixture;
        // Opened in the store so that the last check can see Return close it.
        fixture.goals().setGoalSheet(GoalSheetRequest{});
        GoalEditor editor(fixture.goals(), editorRows(), *fixture.goals().goalSheet());
        QTest::keyClick(editor.textField(), Qt::Key_Return);
        QVERIFY(fixture.goals().goals().empty()); // nothing to save yet
        QTest::keyClicks(editor.textField(), QStringLiteral("Ten"));
        // With Shift the key goes into the text, so the store must still be empty after the second
        // word is typed.
        QTest::keyClick(editor.textField(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor.textField(), QStringLiteral("customers"));
        QVERIFY(fixture.goals().goals().empty());
        QTest::keyClick(editor.textField(), Qt::Key_Return);
        QCOMPARE(fixture.goals().goals().size(), std::size_t(1));
        QCOMPARE(fixture.goals().goals().front().text, QStringLiteral("Ten\ncustomers"));
        QVERIFY(!fixture.goals().goalSheet());
    }

    // The buttons have no text, so each is looked up by its accessible name, which is also what a
    // screen reader has to go by.
    void theMonthIsPagedBySymbols()
    {
        test::GoalViewsFixture fixture;
        GoalEditor editor(fixture.goals(), editorRows(), GoalSheetRequest{});
        for (const QString& name : {QStringLiteral("Previous month"), QStringLiteral("Next month")}) {
            const auto buttons = editor.monthPicker()->findChildren<QToolButton*>();
            const auto button = std::find_if(buttons.begin(), buttons.end(),
                                             [&](QToolButton* b) { return b->accessibleName() == name; });
            // A failed check leaves the test here, so the end iterator is never dereferenced
            // below.
            QVERIFY2(button != buttons.end(), qPrintable(name));
            QVERIFY((*button)->text().isEmpty());
            QVERIFY(!(*button)->icon().isNull());
        }
    }

    // A project goes in by request, by a click on a candidate and out again by its remove button;
    // the goal stores the paths that are left.
    void choosingProjects()
    {
        test::GoalViewsFixture fixture;
        const std::vector<SteeringItem> rows = editorRows();
        // The request names the project by id, and the editor turns it into the path of the
        // matching row, here Beacon's.
        GoalEditor editor(fixture.goals(), rows, GoalSheetRequest{.project = rows[1].id});
        QCOMPARE(editor.chosenProjects(), QStringList{QStringLiteral("/w/beacon")});
        // Without a search Atlas alone is left: Beacon is already chosen, Cellar has no verdict
        // and Frost is frozen.
        QCOMPARE(candidateNames(editor), QStringList{QStringLiteral("Atlas")});
        // The search matches inside a name, and it reaches the undecided Cellar that the plain
        // list leaves out.
        editor.searchField()->setText(QStringLiteral("l"));
        QCOMPARE(candidateNames(editor), (QStringList{QStringLiteral("Atlas"), QStringLiteral("Cellar")}));
        // The window is sized and exposed before the click, so that the rows have a real layout to
        // be hit in.
        editor.resize(editor.sizeHint());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        ChoiceList& list = *editor.candidateList()->list();
        QVERIFY(test::clickRow(list, QStringLiteral("project:/w/cellar")));
        // Choosing clears the search, which brings back the short list without a search; Cellar is
        // now among the chosen projects.
        QCOMPARE(editor.searchField()->text(), QString());
        QCOMPARE(editor.chosenProjects(), (QStringList{QStringLiteral("/w/beacon"), QStringLiteral("/w/cellar")}));
        QCOMPARE(candidateNames(editor), QStringList{QStringLiteral("Atlas")});
        // The remove button is found by its object name, "remove:" followed by the project's path.
        editor.findChild<QPushButton*>(QStringLiteral("remove:/w/beacon"))->click();
        QCOMPARE(editor.chosenProjects(), QStringList{QStringLiteral("/w/cellar")});
        editor.textField()->setPlainText(QStringLiteral("G"));
        editor.saveButton()->click();
        QCOMPARE(fixture.goals().goals().front().projects, QStringList{QStringLiteral("/w/cellar")});

        // An id that none of the rows has is ignored, and the editor starts without projects.
        GoalEditor unknown(fixture.goals(), rows, GoalSheetRequest{.project = QUuid::createUuid()});
        QVERIFY(unknown.chosenProjects().isEmpty());
    }

    // The arrows move along the candidates without choosing, a narrower search keeps the line
    // they are on, and Return adds it without saving the sheet.
    void theCandidatesKeepTheirLineAndReturnChoosesIt()
    {
        test::GoalViewsFixture fixture;
        GoalEditor editor(fixture.goals(), editorRows(), GoalSheetRequest{});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // With a text in place the goal could be saved, so an empty store at the end proves that
        // Return did not save, not that there was nothing to save.
        editor.textField()->setPlainText(QStringLiteral("Ship it"));
        editor.searchField()->setText(QStringLiteral("a"));
        QCOMPARE(candidateNames(editor),
                 (QStringList{QStringLiteral("Atlas"), QStringLiteral("Beacon"), QStringLiteral("Cellar")}));
        ChoiceList& list = *editor.candidateList()->list();
        list.setFocus();
        // Does not assume which row the list starts on. The bound of four presses covers the three
        // candidates and ends the loop if Cellar is never reached.
        for (int step = 0; step < 4 && list.selectedRoute() != QStringLiteral("project:/w/cellar"); ++step)
            QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.selectedRoute(), std::optional(QStringLiteral("project:/w/cellar")));
        QVERIFY(editor.chosenProjects().isEmpty());
        editor.searchField()->setText(QStringLiteral("la")); // Atlas and Cellar stay
        QCOMPARE(candidateNames(editor), (QStringList{QStringLiteral("Atlas"), QStringLiteral("Cellar")}));
        // Cellar moves from the third row to the second, so the selection has to be kept by its
        // key and not by its row number.
        QCOMPARE(list.selectedRoute(), std::optional(QStringLiteral("project:/w/cellar")));
        // The view's own current index must agree with the selected route, or the keyboard would
        // go on from another row.
        QCOMPARE(list.currentIndex().data(RowListModel::KeyRole).toString(), QStringLiteral("project:/w/cellar"));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(editor.chosenProjects(), QStringList{QStringLiteral("/w/cellar")});
        QVERIFY(editor.isVisible());
        QVERIFY(fixture.goals().goals().empty());
    }

    // Removing asks once more in place; cancelling writes nothing.
    void removeAsksFirst()
    {
        test::GoalViewsFixture fixture;
        const Goal goal = fixture.add(QStringLiteral("Doomed"), "2026-12-20 00:00");
        fixture.goals().setGoalSheet(GoalSheetRequest{.goal = goal});
        GoalEditor editor(fixture.goals(), editorRows(), *fixture.goals().goalSheet());
        // The first click only changes the button's text to the question; the goal and the open
        // sheet stay as they are.
        editor.removeButton()->click();
        QCOMPARE(fixture.goals().goals().size(), std::size_t(1));
        QCOMPARE(editor.removeButton()->text(), QStringLiteral("Remove for Good?"));
        QVERIFY(fixture.goals().goalSheet());
        // The second click on the same button removes the goal, closes the sheet and reports it in
        // the status line.
        editor.removeButton()->click();
        QVERIFY(fixture.goals().goals().empty());
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal removed"));
        QVERIFY(!fixture.goals().goalSheet());

        const Goal kept = fixture.add(QStringLiteral("Kept"), "2026-12-20 00:00");
        fixture.goals().setGoalSheet(GoalSheetRequest{.goal = kept});
        GoalEditor cancelled(fixture.goals(), editorRows(), *fixture.goals().goalSheet());
        // An edit is pending when the sheet is cancelled, so the old text afterwards shows that it
        // was dropped.
        cancelled.textField()->setPlainText(QStringLiteral("Changed"));
        cancelled.cancelButton()->click();
        QCOMPARE(fixture.goals().goals().front().text, QStringLiteral("Kept"));
        QVERIFY(!fixture.goals().goalSheet());
    }
};

TAVRIN_TEST(GoalEditorTest)
#include "GoalEditorTest.moc"
