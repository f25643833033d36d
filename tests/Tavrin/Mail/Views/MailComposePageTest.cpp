/*
 * Follows a draft from the AI page or an empty form to the mail account's Drafts. The AI page
 * hands its answer to the store as a pending draft and moves the selection to the reply route,
 * where the compose page picks it up. A reply closed unsaved goes back to the same place, and a
 * successful save clears it. The AI provider and the desktop are fakes that record what they were
 * asked, so the tests can compare the exact input and address.
 */
#include "Tavrin/Mail/Views/MailComposePage.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailAIPage.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;
using Op = test::FakeAIProvider::Operation;

namespace {

// The page type is chosen by the caller, since these tests move between the AI page and the
// compose page. A page of another type casts to null and the wait goes on; if the time runs out,
// null is returned.
template <typename Page>
Page* pageAt(const QString& route)
{
    MainWindow::show(MainList::Mail, route);
    Page* page = nullptr;
    (void)QTest::qWaitFor([&page] {
        page = qobject_cast<Page*>(MainWindow::window()->detailColumn().page());
        return page != nullptr;
    });
    return page;
}

} // namespace

class MailComposePageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDraftsLink()
    {
        QCOMPARE(MailComposePage::draftsLink(u"owner@example.org"_qs),
                 std::optional(QUrl(u"https://mail.google.com/mail/u/owner@example.org/#drafts"_qs)));
        // Without an address there is no account to point the link at, so none is offered.
        QVERIFY(!MailComposePage::draftsLink(QString()));
    }

    // The AI's one call gets exactly the text shown; its answer waits in the reply, which takes
    // its recipient and subject from the mail and is saved to Drafts.
    void anAIReplyIsSavedAsADraft()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        auto provider = std::make_shared<test::FakeAIProvider>();
        store.setAIProvider(provider);
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        store.setDesktop(desktop);
        // The demo account's AI is off unless it is switched on here; the next test relies on that
        // default.
        test::seedDemo(store, [](WibbeltConfig& config) { test::mailIn(config)->accounts.front().aiAllowed = true; });
        MailAIPage* ai = pageAt<MailAIPage>(u"mail:ai:demo:101"_qs);
        QVERIFY(ai);
        QTRY_VERIFY(test::visibleButton(*ai, u"Send to the AI"_qs));
        // The closing marker is looked for on the page and later in the provider's input, which
        // ties what is shown to what is sent.
        QVERIFY(test::showsLabel(
            *ai, [](KitLabel* label) { return label->text().contains(u"----- end of mail -----"_qs); }));
        QVERIFY(test::showsLabel(*ai, [](KitLabel* label) {
            return label->isVisibleTo(label->window())
                && label->text() == u"Attachments stay out, not even their names go along."_qs;
        }));
        // The answer has to be in place before the click that asks for it.
        provider->answerText(Op::Complete, u"Thanks, I will look at it on Friday."_qs);
        test::visibleButton(*ai, u"Send to the AI"_qs)->click();
        // The page moves on by itself once the answer is in; the route is opened again below only
        // to get hold of the reply page.
        QTRY_COMPARE(store.state().mainSelection, std::optional(u"mail:reply:demo:101"_qs));
        QCOMPARE(provider->calls().size(), std::size_t(1));
        QVERIFY(provider->calls().front().input.contains(u"----- end of mail -----"_qs));

        MailComposePage* reply = pageAt<MailComposePage>(u"mail:reply:demo:101"_qs);
        QVERIFY(reply);
        // The recipient comes from the mail, which is read after the page is built, so an empty
        // field only means not yet.
        QTRY_VERIFY(!reply->findChild<QLineEdit*>(u"mailComposeTo"_qs)->text().isEmpty());
        QCOMPARE(reply->textField()->toPlainText(), u"Thanks, I will look at it on Friday."_qs);
        QVERIFY(reply->findChild<QLineEdit*>(u"mailComposeTo"_qs)->text().contains(u"lena@client.example.com"_qs));
        // A reply's recipient is fixed by its mail; in a new mail the same field can be edited.
        QVERIFY(!reply->findChild<QLineEdit*>(u"mailComposeTo"_qs)->isEnabled());
        QSignalSpy ended(reply, &MailComposePage::saveEnded);
        test::visibleButton(*reply, u"Save to Gmail Drafts"_qs)->click();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(reply->saved());
        // Once saved, the text must not wait in the store any longer, or the next reply to this
        // mail would start with it.
        QVERIFY(!store.slice<MailStore>().state().pendingDraft.contains(u"demo:101"_qs));
        QTRY_VERIFY(test::visibleButton(*reply, u"Open Gmail Drafts"_qs));
        test::visibleButton(*reply, u"Open Gmail Drafts"_qs)->click();
        QCOMPARE(desktop->asked(), QStringList{u"address https://mail.google.com/mail/u/owner@example.org/#drafts"_qs});
        // Any edit after the save makes the page's text differ from the saved draft, so the link
        // to Drafts is withdrawn.
        reply->textField()->appendPlainText(u"More."_qs);
        QVERIFY(!test::visibleButton(*reply, u"Open Gmail Drafts"_qs));
    }

    // A reply left unsaved keeps its text for its next opening; the AI page follows the switch.
    void anUnsavedReplyWaits()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailComposePage* reply = pageAt<MailComposePage>(u"mail:reply:demo:102"_qs);
        QVERIFY(reply);
        // The subject shows that the mail has arrived; only then is text typed.
        QTRY_VERIFY(!reply->findChild<QLineEdit*>(u"mailComposeSubject"_qs)->text().isEmpty());
        reply->textField()->setPlainText(u"Half a thought"_qs);
        // Opening another page makes the reply page go, and that is the moment its text is written
        // back.
        MailAIPage* ai = pageAt<MailAIPage>(u"mail:ai:demo:101"_qs);
        QVERIFY(ai);
        QTRY_VERIFY(test::showsLabel(*ai, [](KitLabel* label) {
            return label->accessibleName() == u"AI is off for this account. Settings › Mail."_qs;
        }));
        // The text waits under account and mail id, so replies to different mails do not mix.
        QTRY_COMPARE(store.slice<MailStore>().state().pendingDraft.value(u"demo:102"_qs), u"Half a thought"_qs);
        MailComposePage* again = pageAt<MailComposePage>(u"mail:reply:demo:102"_qs);
        QVERIFY(again); // built afresh: the old page wrote the text back when it went
        QTRY_COMPARE(again->textField()->toPlainText(), u"Half a thought"_qs);

        MailComposePage* fresh = pageAt<MailComposePage>(u"mail:new"_qs);
        QVERIFY(fresh && fresh->findChild<QLineEdit*>(u"mailComposeTo"_qs)->isEnabled());
        QTRY_VERIFY(test::visibleButton(*fresh, u"Save to Gmail Drafts"_qs));
        // An empty text blocks saving. The recipient does not: the button is enabled below
        // although no recipient was entered.
        QVERIFY(!test::visibleButton(*fresh, u"Save to Gmail Drafts"_qs)->isEnabled());
        fresh->textField()->setPlainText(u"Hello"_qs);
        QVERIFY(test::visibleButton(*fresh, u"Save to Gmail Drafts"_qs)->isEnabled());
    }

    // A draft one character past the cap on handed texts is refused whole before Gmail sees it:
    // the page says so under the text and keeps the words.
    void aDraftPastTheCapIsRefusedWhole()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailComposePage* fresh = pageAt<MailComposePage>(u"mail:new"_qs);
        QVERIFY(fresh);
        QTRY_VERIFY(test::visibleButton(*fresh, u"Save to Gmail Drafts"_qs));
        fresh->findChild<QLineEdit*>(u"mailComposeTo"_qs)->setText(u"lena@client.example.com"_qs);
        // One more than the 65,536 allowed, the smallest length that must be refused.
        const QString body(65537, u'd');
        fresh->textField()->setPlainText(body);
        QSignalSpy ended(fresh, &MailComposePage::saveEnded);
        test::visibleButton(*fresh, u"Save to Gmail Drafts"_qs)->click();
        // The signal also ends a refused save, so the failure can be awaited like a success.
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!fresh->saved());
        QVERIFY(test::showsLabel(*fresh, [](KitLabel* label) {
            return label->isVisibleTo(label->window())
                && label->text()
                == u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
        }));
        // The field keeps all 65,537 characters; nothing is cut to fit.
        QCOMPARE(fresh->textField()->toPlainText(), body);
    }
};

TAVRIN_TEST(MailComposePageTest)
#include "MailComposePageTest.moc"
