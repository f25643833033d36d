/*
 * Checks a to-do's page by the captions of its buttons and the texts of its labels, then presses
 * buttons and reads what became of the store. The page is given only an id and looks the to-do up
 * itself, so it can also stand for one that is gone. It stays the same object while the to-do or
 * the configuration changes, and its buttons have to follow. No test shows the page in a window.
 */
#include "Tavrin/Goals/Views/TodoPage.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/TodoViews/TodoViewsFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/MailSwitch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// Collects buttons at any depth, whether visible or not, so a caption missing here means that the
// button does not exist, not that it is hidden.
QStringList pageButtons(const TodoPage& page)
{
    QStringList captions;
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
        captions << button->text();
    return captions;
}

// Looks at labels only, never at buttons, and accepts the text as part of a longer one. A "Done"
// found here is therefore the state and not the button of that name.
bool pageShows(const TodoPage& page, const QString& text)
{
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

// Returns right after the click, because a click can replace the page's buttons (after "Done",
// "Tomorrow" is gone) and the remaining pointers could then be stale. QFAIL leaves only this
// helper: the test is marked as failed, but its next lines still run.
void pressPageButton(TodoPage& page, const QString& caption)
{
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
        if (button->text() == caption)
            return button->click();
    QFAIL(qPrintable(caption));
}

// A to-do without a due day, changed by `change` and stored.
Todo storedWith(test::TodoViewsFixture& fixture, const std::function<void(Todo&)>& change)
{
    // Added first, so the to-do has its id, then changed and saved under that id. The returned
    // copy is what was handed to the store.
    Todo todo = fixture.add(QStringLiteral("Answer"), nullptr);
    change(todo);
    fixture.todos().saveTodo(todo);
    return todo;
}

} // namespace

class TodoPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aGoneToDoSaysSo()
    {
        test::TodoViewsFixture fixture;
        // A fresh id that no stored to-do has.
        TodoPage page(fixture.store(), fixture.todos(), QUuid::createUuid());
        QVERIFY(pageShows(page, QStringLiteral("This to-do is gone")));
        QVERIFY(!pageButtons(page).contains(QStringLiteral("Done")));
    }

    void openAndDoneOfferTheirActions()
    {
        test::TodoViewsFixture fixture;
        Todo todo = fixture.add(QStringLiteral("Write"), "2026-12-06 09:00");
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        QVERIFY(pageShows(page, QStringLiteral("Overdue, Sun, Dec 6")));
        // Read as UTF-8, as the "…" in two of the captions is not a Latin-1 character.
        for (const char* caption : {"Done", "Change…", "Tomorrow", "Next Week", "Calendar", "Delete…"})
            QVERIFY2(pageButtons(page).contains(QString::fromUtf8(caption)), caption);
        pressPageButton(page, QStringLiteral("Done"));
        QVERIFY(pageShows(page, QStringLiteral("Done")));
        QVERIFY(pageButtons(page).contains(QStringLiteral("Reopen")));
        QVERIFY(!pageButtons(page).contains(QStringLiteral("Tomorrow")));
        QVERIFY(!pageButtons(page).contains(QStringLiteral("Next Week")));
    }

    // Counted from today, not from the old due day, also for an overdue or a far one.
    void movingCountsFromToday_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("moved");
        // One day after today, December 9, is the 10th. Counted from the old due day it would be
        // December 7, still overdue.
        QTest::newRow("overdue, tomorrow")
            << QStringLiteral("2026-12-06 09:00") << QStringLiteral("Tomorrow") << QStringLiteral("2026-12-10 00:00");
        // Seven days after December 9 is the 16th, so the button can also bring a to-do forward;
        // counted from the old day it would be January 27.
        QTest::newRow("next month, next week")
            << QStringLiteral("2027-01-20 09:00") << QStringLiteral("Next Week") << QStringLiteral("2026-12-16 00:00");
    }

    void movingCountsFromToday()
    {
        QFETCH(QString, due);
        QFETCH(QString, button);
        QFETCH(QString, moved);
        test::TodoViewsFixture fixture;
        Todo todo = fixture.add(QStringLiteral("Write"), qPrintable(due));
        // Set and saved before the move, as otherwise the check that the mark is cleared would
        // pass without the page doing anything.
        todo.remindedAt = fixture.now;
        fixture.todos().saveTodo(todo);
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        pressPageButton(page, button);
        QCOMPARE(fixture.todos().todo(todo.id)->due, std::optional(fixture.at(qPrintable(moved))));
        QVERIFY(!fixture.todos().todo(todo.id)->remindedAt); // moved: reminded again when due
    }

    void changeAsksForTheEditorWithTheStoredToDo()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("Write"), nullptr);
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        pressPageButton(page, QStringLiteral("Change…"));
        QVERIFY(fixture.todos().todoSheet());
        QCOMPARE(fixture.todos().todoSheet()->todo, todo);
        QVERIFY(!fixture.todos().todoSheet()->isNew);
    }

    void deletingAsksFirst()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = fixture.add(QStringLiteral("Write"), nullptr);
        fixture.store().setMainSelection(todo.selectionKey());
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        // Returns while the question is still open, so the test can press its buttons itself.
        page.askToDelete();
        QVERIFY(page.confirmation());
        page.confirmation()->button(QMessageBox::Cancel)->click();
        QVERIFY(fixture.todos().todo(todo.id));
        QCOMPARE(fixture.store().state().mainSelection, std::optional(todo.selectionKey()));
        // Cancelling removes the question only after the event loop has run. It has to be gone
        // before the next askToDelete(), so that the buttons looked up below belong to the new
        // question.
        QTRY_VERIFY(!page.confirmation());
        page.askToDelete();
        for (QAbstractButton* button : page.confirmation()->buttons())
            if (button->text() == QStringLiteral("Delete"))
                button->click();
        QVERIFY(!fixture.todos().todo(todo.id));
        // The deleted to-do was the main selection. It is cleared along with it, so the selection
        // does not point to a to-do that is gone.
        QCOMPARE(fixture.store().state().mainSelection, std::nullopt);
    }

    // The note reads as the page's prose: its own size, room between lines, its text as typed.
    void theNoteReadsAsProse()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = storedWith(
            fixture, [](Todo& t) { t.note = QStringLiteral("Ask for <b>form</b> & number\nsecond line"); });
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        auto* note = page.findChild<QLabel*>(QStringLiteral("todoNote"));
        QVERIFY(note);
        QCOMPARE(note->font().pixelSize(), 14);
        QVERIFY(note->text().contains(QStringLiteral("line-height")));
        // The typed tags and the ampersand are escaped, and the line break becomes a <br> that is
        // not. Turning breaks into tags before escaping would show "<br>" as text.
        QVERIFY(note->text().contains(QStringLiteral("&lt;b&gt;form&lt;/b&gt; &amp; number<br>second line")));
        QVERIFY(note->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }

    void aMailLineOnlyWithMailSwitchedOn()
    {
        test::TodoViewsFixture fixture;
        const Todo todo = storedWith(fixture, [](Todo& t) { t.mail = QStringLiteral("work:42"); });
        TodoPage page(fixture.store(), fixture.todos(), todo.id);
        const test::MailAnswer mail = test::standInForMail(fixture.store());
        // The to-do has a mail link, but with mail switched off the page does not offer to open
        // it.
        QVERIFY(!pageButtons(page).contains(QStringLiteral("Open This Mail")));
        fixture.store().changeConfig([](WibbeltConfig& config) { test::switchMail(config, true); });
        // Waited for on the same page: it has to notice the changed configuration by itself.
        QTRY_VERIFY(pageButtons(page).contains(QStringLiteral("Open This Mail")));
        pressPageButton(page, QStringLiteral("Open This Mail"));
        QCOMPARE(fixture.store().state().mainList, MainList::Mail);
        // The to-do's link "work:42" follows the prefix "mail:read:" to make the selection, and
        // the main list switches to the mails with it.
        QCOMPARE(fixture.store().state().mainSelection, std::optional(QStringLiteral("mail:read:work:42")));
    }
};

TAVRIN_TEST(TodoPageTest)
#include "TodoPageTest.moc"
