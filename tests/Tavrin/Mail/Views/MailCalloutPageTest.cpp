/*
 * Checks how a mail becomes a callout: which text is offered, which project is guessed and what
 * reaches the callout store. The shell tests share a seed that gives the store a callout database,
 * two project folders and the demo mail, then open the page by its route. They wait for the mail
 * to fill the form, edit or send, and wait for the end signal before comparing the page with the
 * store. The last test leaves the page aside and turns a mail proposal into a to-do.
 */
#include "Tavrin/Mail/Views/MailCalloutPage.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/ProjectPicker.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::addressedAccount;
using test::ShellFixture;

namespace {

// Demo mail, a callout database and the projects "Invoice" and "Kiosk".
CalloutStore& seed(ShellFixture& fixture)
{
    // The returned reference belongs to the store in the fixture, so it is good only as long as
    // that fixture lives.
    WibbeltStore& store = fixture.store();
    CalloutStore& callouts = store.attachOnce<CalloutStore>();
    store.attachOnce<CalloutDoor>().open(&callouts);
    // A database of the test's own: the home folder outlives one test function.
    const QString database = QDir::home().filePath(u"finds-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces));
    callouts.installCallouts(std::make_shared<FindStore>(database), [] { return QDateTime::currentDateTimeUtc(); });
    FolderCache invoice;
    invoice.displayName = u"Invoice"_qs;
    invoice.path = u"/p/invoice"_qs;
    FolderCache kiosk;
    kiosk.displayName = u"Kiosk"_qs;
    kiosk.path = u"/p/kiosk"_qs;
    // The project guess and the picker need known folders; the display names are what a subject
    // can match, the paths are what the page reports as its project.
    store.setCachedFolders({invoice, kiosk});
    store.changeConfig([](WibbeltConfig& config) {
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {addressedAccount("demo", "owner@example.org"),
                                          addressedAccount("pri1", "private@example.net")};
    });
    // A failed seed only warns here, so the test goes on and fails at its own first check, with
    // this line in the log as the hint.
    if (!test::seedMail(store))
        qWarning("The demo mail's proposals were never drawn");
    return callouts;
}

// Null when no callout page appears in time. An already open callout page satisfies the wait as
// well, since only the type is looked at.
MailCalloutPage* shownPage(const QString& route)
{
    MainWindow::show(MainList::Mail, route);
    MailCalloutPage* page = nullptr;
    (void)QTest::qWaitFor([&page] {
        page = qobject_cast<MailCalloutPage*>(MainWindow::window()->detailColumn().page());
        return page != nullptr;
    });
    return page;
}

// Only the exact drawn text counts, so a sentence with a project name in it must be given in full.
bool shows(MailCalloutPage& page, const QString& text)
{
    return test::showsLabel(
        page, [&page, &text](KitLabel* label) { return label->isVisibleTo(&page) && label->text() == text; });
}

// Login data is expressed by leaving the prompt unset while the text stays filled, which is the
// difference offeredText has to act on.
mail::MailVolltext joined(const QString& text, bool loginData)
{
    mail::MailVolltext mail;
    mail.von = u"Lena <lena@client.example.com>"_qs;
    mail.betreff = u"Invoice"_qs;
    mail.text = text;
    if (!loginData)
        mail.prompt = text;
    return mail;
}

} // namespace

class MailCalloutPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offeredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loginData");
        QTest::addColumn<QString>("offered");
        QTest::newRow("single mail") << "Hello" << false << "From Lena <lena@client.example.com>\n\nHello";
        // A conversation already names its senders in its own heading lines, so no "From" line is
        // put before it.
        QTest::newRow("a conversation whole")
            << "— Mail 1 of 2, from a —\nHi" << false << "— Mail 1 of 2, from a —\nHi";
        QTest::newRow("login data: the subject alone") << "code 1234" << true << "Invoice";
        const QString longText(3000, u'x');
        QTest::newRow("cut to 2000") << longText << false
                                     << QString(u"From Lena <lena@client.example.com>\n\n"_qs + longText).left(2000);
    }
    void offeredText()
    {
        QFETCH(QString, text);
        QFETCH(bool, loginData);
        QFETCH(QString, offered);
        QCOMPARE(MailCalloutPage::offeredText(joined(text, loginData)), offered);
    }

    // The conversation prefills the form, the subject's project is guessed, and the callout
    // lands with the text as confirmed; a second send leads to the callout that was kept.
    void aMailIsSentAsACallout()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        CalloutStore& callouts = seed(fixture);
        MailCalloutPage* page = shownPage(u"mail:callout:demo:101"_qs);
        QVERIFY(page);
        // The form is filled once the mail has been read, so nothing about it may be compared
        // before this wait ends.
        QTRY_VERIFY(page->textField()->toPlainText().startsWith(u"— Mail 1 of 2"_qs));
        QCOMPARE(page->titleField()->text(), u"Question about the invoice for October"_qs);
        // The subject "Question about the invoice for October" holds the name of the folder
        // "Invoice" in another letter case, and nothing of "Kiosk".
        QCOMPARE(page->project(), std::optional(u"/p/invoice"_qs));
        QVERIFY(shows(*page, u"From the mail’s words"_qs));

        // Spaces and line breaks alone do not count as text.
        page->textField()->setPlainText(u" \n "_qs);
        QVERIFY(!page->sendButton()->isEnabled());
        page->textField()->setPlainText(u"Check the second line"_qs);
        QVERIFY(page->sendButton()->isEnabled());
        QSignalSpy ended(page, &MailCalloutPage::sendEnded);
        page->sendButton()->click();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(page->made());
        QVERIFY(shows(*page, u"Sent to Invoice. The next Claude Code session there is told."_qs));
        QCOMPARE(callouts.finds().size(), std::size_t(1));
        QCOMPARE(callouts.finds().front().id, *page->made());
        // The mail's id is added below the confirmed words. This is what keeps equal words from
        // two different mails apart.
        QCOMPARE(callouts.finds().front().rawValue, u"Check the second line\n\nMail: demo:101"_qs);
        // Copied out because the page is replaced by the openings below, while the id is compared
        // again at the end.
        const QUuid first = *page->made();

        // Same words, but the stored text now ends in "demo:110" instead of "demo:101", so a
        // second callout is made.
        MailCalloutPage* again = shownPage(u"mail:callout:demo:110"_qs);
        QVERIFY(again && again != page);
        QTRY_VERIFY(!again->textField()->toPlainText().isEmpty());
        again->textField()->setPlainText(u"Check the second line"_qs);
        QSignalSpy endedAgain(again, &MailCalloutPage::sendEnded);
        again->sendButton()->click();
        QTRY_COMPARE(endedAgain.size(), 1);
        // Another mail makes another text; the same mail and text again make none.
        QCOMPARE(callouts.finds().size(), std::size_t(2));
        MailCalloutPage* same = shownPage(u"mail:callout:demo:101"_qs);
        QTRY_VERIFY(!same->textField()->toPlainText().isEmpty());
        same->textField()->setPlainText(u"Check the second line"_qs);
        QSignalSpy endedSame(same, &MailCalloutPage::sendEnded);
        same->sendButton()->click();
        QTRY_COMPARE(endedSame.size(), 1);
        // The page reports the id of the callout from the first send, and the count stays at 2.
        QCOMPARE(same->made(), std::optional(first));
        QCOMPARE(callouts.finds().size(), std::size_t(2));
        QPushButton* open = nullptr;
        for (QPushButton* button : same->findChildren<QPushButton*>())
            if (button->text() == u"Open the Callout"_qs)
                open = button;
        // Stays null when no button carries the text, so this check has to come before the click.
        QVERIFY(open);
        open->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"find:"_qs + uuids::toText(first)));
    }

    // Picking "No project" drops the guess; the callout then lands in the inbox unplaced.
    void withoutAProjectTheCalloutStaysUnplaced()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        CalloutStore& callouts = seed(fixture);
        MailCalloutPage* page = shownPage(u"mail:callout:demo:101"_qs);
        // The guess must be there first; otherwise the empty project further down would not show
        // that the pick removed it.
        QTRY_VERIFY(page->project());
        auto* picker = page->findChild<ProjectPicker*>();
        QVERIFY(picker);
        QVERIFY(picker->choose(u"none"_qs));
        QVERIFY(!page->project());
        QVERIFY(shows(*page, u"No project yet"_qs));
        // The line about where the guess came from has to go together with the guess.
        QVERIFY(!shows(*page, u"From the mail’s words"_qs));
        QSignalSpy ended(page, &MailCalloutPage::sendEnded);
        page->sendButton()->click();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(shows(*page, u"In your callout inbox, without a project."_qs));
        QCOMPARE(callouts.finds().size(), std::size_t(1));
        // With no project placed, nothing may be recorded as having assigned one either.
        QVERIFY(!callouts.finds().front().project && !callouts.finds().front().assignedBy);
    }

    void aMailWithLoginDataOffersItsSubjectOnly()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        seed(fixture);
        MailCalloutPage* page = shownPage(u"mail:callout:demo:102"_qs);
        QTRY_COMPARE(page->textField()->toPlainText(), u"Your sign-in code"_qs);
        // The offered subject names neither "Invoice" nor "Kiosk", so there is nothing to guess
        // from.
        QVERIFY(!page->project());
    }

    // A proposal's "To-Do" opens the editor with the to-do filled in from the mail.
    void aProposalOpensTheTodoEditor()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        // Attached here because the shared seed brings no to-do store, and the sheet is read from
        // this one.
        TodoStore& todos = fixture.store().attachOnce<TodoStore>();
        registerMailViews(fixture.registry());
        seed(fixture);
        MailStore& mail = fixture.store().slice<MailStore>();
        // Taking the first proposal is only defined when there is one, so this check guards the
        // next line.
        QVERIFY(!mail.state().proposals.empty());
        // A copy, so the comparisons below do not depend on what the call does to the store's
        // list.
        const mail::MailVorschlag proposal = mail.state().proposals.front();
        mail.aids().newTodoFromMail(proposal);
        QVERIFY(todos.todoSheet());
        QVERIFY(todos.todoSheet()->isNew);
        // The to-do keeps the proposal's id as its link back to the mail, and its text has to
        // contain the subject.
        QCOMPARE(todos.todoSheet()->todo.mail, std::optional(proposal.id()));
        QVERIFY(todos.todoSheet()->todo.text.contains(proposal.kopf.betreff));
    }
};

TAVRIN_TEST(MailCalloutPageTest)
#include "MailCalloutPageTest.moc"
