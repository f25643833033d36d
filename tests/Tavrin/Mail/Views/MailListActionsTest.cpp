#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailActionLine.h"
#include "Tavrin/Mail/Views/MailList.h"
#include "Tavrin/Mail/Views/MailRows.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QMessageBox>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// The key of the fold row of the mail with this id (not a proposal's row of the same mail).
QString rowKeyOf(const std::vector<ListRow>& lines, const QString& id)
{
    for (const ListRow& line : lines)
        if (line.route == u"mail:read:"_qs + id && !line.key.startsWith(u"proposal:"_qs))
            return line.key;
    return {};
}

const ListRow* rowWithKey(const std::vector<ListRow>& lines, const QString& key)
{
    for (const ListRow& line : lines)
        if (line.key == key)
            return &line;
    return nullptr;
}

mail::MailActionEntry entryOf(mail::MailAktion aktion)
{
    mail::MailActionEntry entry;
    entry.id = QUuid::createUuid().toString();
    entry.aktion = aktion;
    return entry;
}

MailRows& rowsOfTheList()
{
    auto* list = qobject_cast<MailList*>(MainWindow::window()->listColumn().listWidget());
    Q_ASSERT(list);
    return *list->findChild<MailRows*>();
}

} // namespace

// Done and Delete straight from a mail's row of the list, and the line that offers their undo.
class MailListActionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRowOffersDoneAndDeleteByItsConversation_data()
    {
        QTest::addColumn<bool>("actionsAllowed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("one mail") << true << u"demo:102"_qs << QStringList{"Done", "Delete"};
        QTest::newRow("conversation of two")
            << true << u"demo:110"_qs << QStringList{"Done Conversation", "Delete Conversation"};
        QTest::newRow("actions off") << false << u"demo:102"_qs << QStringList{};
    }
    void aRowOffersDoneAndDeleteByItsConversation()
    {
        QFETCH(bool, actionsAllowed);
        QFETCH(QString, id);
        QFETCH(QStringList, captions);
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store, [actionsAllowed](WibbeltConfig& config) {
            test::mailIn(config)->accounts.front().actionsAllowed = actionsAllowed;
        });
        const std::vector<ListRow> lines = MailRows::linesOf(store.slice<MailStore>().state(),
                                                             MailSettings::of(store.state().config));
        const ListRow* row = rowWithKey(lines, rowKeyOf(lines, id));
        QVERIFY(row);
        QCOMPARE(RowAction::captions(row->actions), captions);
    }

    // Acting on the open mail moves the selection to its neighbour; the line tells what was done
    // and its Undo brings the mails back.
    void doneOnTheOpenMailMovesOnAndCanBeUndone()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailStore& mail = store.slice<MailStore>();
        MainWindow::show(MainList::Mail, u"mail:read:demo:110"_qs);
        MailRows& rows = rowsOfTheList();
        const std::optional<QString> next = mail.conversations().neighbour(u"demo"_qs, 110);
        QVERIFY(next && *next != u"mail:read:demo:110"_qs);
        const std::size_t before = mail.state().koepfe.size();
        const QString key = rowKeyOf(MailRows::linesOf(mail.state(), MailSettings::of(store.state().config)),
                                     u"demo:110"_qs);
        Q_EMIT rows.actionChosen(key, u"Done Conversation"_qs);
        QTRY_VERIFY(mail.state().lastAction);
        QCOMPARE(mail.state().koepfe.size(), before - 2);
        QTRY_COMPARE(store.state().mainSelection, next);

        // A line added to a shown list is shown by a posted event: wait for it and its button.
        MailActionLine* line = nullptr;
        QTRY_VERIFY((line = MainWindow::window()->listColumn().listWidget()->findChild<MailActionLine*>())
                    && line->isVisibleTo(line->window()));
        auto* text = line->findChild<KitLabel*>(u"mailLastAction"_qs);
        QCOMPARE(text->text(), u"Done: 2 mails, Question about the invoice for October"_qs);
        QPushButton* undo = nullptr;
        QTRY_VERIFY((undo = test::visibleButton(*line, u"Undo"_qs)));
        undo->click();
        // The undo runs on: a ring stands in for the button until it ends.
        QCOMPARE(mail.state().acting, std::optional(mail.state().lastAction->entries.front().id));
        QVERIFY(!undo->isVisibleTo(line));
        QTRY_VERIFY(line->findChild<BusyMark*>() && line->findChild<BusyMark*>()->isVisibleTo(line));
        QTRY_VERIFY(!mail.state().lastAction);
        QTRY_COMPARE(mail.state().koepfe.size(), before);
        QVERIFY(!line->isVisibleTo(line->window()));
    }

    // Acting on a mail that is not open leaves the selection where it is.
    void actingOnAnotherMailKeepsTheSelection()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailStore& mail = store.slice<MailStore>();
        MainWindow::show(MainList::Mail, u"mail:read:demo:104"_qs);
        MailRows& rows = rowsOfTheList();
        const QString key = rowKeyOf(MailRows::linesOf(mail.state(), MailSettings::of(store.state().config)),
                                     u"demo:102"_qs);
        Q_EMIT rows.actionChosen(key, u"Delete"_qs);
        QTRY_VERIFY(mail.state().lastAction);
        QVERIFY(!rows.findChild<QMessageBox*>()); // one mail goes without a question
        QCOMPARE(mail.state().lastAction->entries.size(), 1);
        QCOMPARE(store.state().mainSelection, std::optional(u"mail:read:demo:104"_qs));
    }

    // A conversation goes to the Trash from its row only once confirmed; Cancel changes nothing.
    void deletingAConversationAsksFirst()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailStore& mail = store.slice<MailStore>();
        MainWindow::show(MainList::Mail, u"mail:read:demo:110"_qs);
        MailRows& rows = rowsOfTheList();
        const std::size_t before = mail.state().koepfe.size();
        const QString key = rowKeyOf(MailRows::linesOf(mail.state(), MailSettings::of(store.state().config)),
                                     u"demo:110"_qs);
        Q_EMIT rows.actionChosen(key, u"Delete Conversation"_qs);
        QTRY_VERIFY(rows.findChild<QMessageBox*>());
        QCOMPARE(rows.findChild<QMessageBox*>()->text(), u"Move 2 mails to Gmail’s Trash?"_qs);
        rows.findChild<QMessageBox*>()->button(QMessageBox::Cancel)->click();
        QTRY_VERIFY(!rows.findChild<QMessageBox*>());
        QCOMPARE(mail.state().koepfe.size(), before);
        QVERIFY(!mail.state().lastAction);
        QCOMPARE(store.state().mainSelection, std::optional(u"mail:read:demo:110"_qs));

        Q_EMIT rows.actionChosen(key, u"Delete Conversation"_qs);
        QTRY_VERIFY(rows.findChild<QMessageBox*>());
        for (QAbstractButton* button : rows.findChild<QMessageBox*>()->buttons())
            if (button->text() == u"Move to Trash"_qs)
                button->click();
        QTRY_VERIFY(mail.state().lastAction);
        QCOMPARE(mail.state().koepfe.size(), before - 2);
        auto* text = MainWindow::window()->listColumn().listWidget()->findChild<KitLabel*>(u"mailLastAction"_qs);
        QCOMPARE(text->text(), u"In Gmail’s Trash: 2 mails, Question about the invoice for October"_qs);
    }

    void theLineNamesTheActionAndItsMails_data()
    {
        QTest::addColumn<QList<mail::MailActionEntry>>("entries");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        const auto trash = entryOf(mail::MailAktion::Papierkorb);
        const auto done = entryOf(mail::MailAktion::Erledigt);
        QTest::newRow("one done") << QList{done} << u"Lunch"_qs << u"Done: Lunch"_qs;
        QTest::newRow("three trashed") << QList{trash, trash, trash} << u"Lunch"_qs
                                       << u"In Gmail’s Trash: 3 mails, Lunch"_qs;
        QTest::newRow("no subject") << QList{done} << QString() << u"Done: (no subject)"_qs;
    }
    void theLineNamesTheActionAndItsMails()
    {
        QFETCH(QList<mail::MailActionEntry>, entries);
        QFETCH(QString, title);
        QFETCH(QString, line);
        QCOMPARE(MailListText::actionLine(entries, title), line);
    }
};

TAVRIN_TEST(MailListActionsTest)
#include "MailListActionsTest.moc"
