/*
 * Tests the page on which proposed to-dos are sent to the AI for a check, with a fake provider
 * that records each call and gives prepared answers. The page works in steps and emits stepEnded
 * after each: first it reads the mails without the provider, then a press on Send makes one call
 * for the ticked mails. The tests wait on that signal and then compare the prompt, the stored
 * checks and the finished list row. The provider and the config are set before the mail is seeded
 * and the page opened.
 */
#include "Tavrin/Mail/Views/MailTodoReviewPage.h"
#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailRows.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::addressedAccount;
using test::ShellFixture;
using Op = test::FakeAIProvider::Operation;

namespace {

// Opens the to-do route and polls the detail column until the page stands there. The result of the
// wait is dropped because a timeout leaves `page` null, which each caller checks. The QTRY macros
// would not do here, as they return without a value on failure.
MailTodoReviewPage* reviewPage()
{
    MainWindow::show(MainList::Mail, u"mail:todos"_qs);
    MailTodoReviewPage* page = nullptr;
    (void)QTest::qWaitFor([&page] {
        page = qobject_cast<MailTodoReviewPage*>(MainWindow::window()->detailColumn().page());
        return page != nullptr;
    });
    return page;
}

// The demo mail of an account whose AI is on, answered by `provider`.
bool demoWithAI(ShellFixture& fixture, const std::shared_ptr<test::FakeAIProvider>& provider)
{
    registerMailViews(fixture.registry());
    WibbeltStore& store = fixture.store();
    store.setAIProvider(provider);
    // Replaces the account list as a whole, so the one account with AI allowed is the only one in
    // play.
    store.changeConfig([](WibbeltConfig& config) {
        MailSettings::Account demo = addressedAccount(u"demo"_qs, u"owner@example.org"_qs);
        demo.aiAllowed = true;
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {demo};
    });
    // Seeding comes last, when the account is already in the config. Its result is handed on so
    // that the test can stop early if it failed.
    return test::seedMail(store);
}

} // namespace

class MailTodoReviewPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The mails are read and shown without any AI; a domain switched off leaves the run at once,
    // and the run sends only the ticked mails that may go.
    void theTickedMailsGoInOneRun()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        auto provider = std::make_shared<test::FakeAIProvider>();
        QVERIFY(demoWithAI(fixture, provider));
        MailStore& mail = store.slice<MailStore>();
        const std::vector<mail::MailVorschlag> open = mail.openProposals();
        QVERIFY(open.size() >= 2);
        MailTodoReviewPage* page = reviewPage();
        QVERIFY(page);
        // Has to be listening before the reading ends; a signal sent earlier would not be counted
        // and the wait below would run out.
        QSignalSpy ended(page, &MailTodoReviewPage::stepEnded);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(page->rows().size(), open.size());
        QVERIFY(provider->calls().empty());
        // A row may go only if its mail was read and has a `prompt`; a mail without one is shown
        // but stays here. The rows are copied, so they remain valid while the page changes its own
        // list.
        std::vector<MailReviewRow> going;
        for (const MailReviewRow& row : page->rows())
            if (row.mail && row.mail->prompt)
                going.push_back(row);
        QVERIFY(!going.empty());
        const QString all = u"Send "_qs + QString::number(going.size()) + u" to the AI"_qs;
        QTRY_VERIFY(test::visibleButton(*page, all, false));

        // Switched off, the domain's mails leave the run; allowed again, they come back.
        const QString domain = going.front().proposal.kopf.von.section(u'@', -1).toLower();
        QTRY_VERIFY(test::visibleButton(*page, u"Never Send Mail From "_qs + domain, false));
        test::visibleButton(*page, u"Never Send Mail From "_qs + domain, false)->click();
        // The press writes to the config, so the choice is a lasting setting and not just a tick
        // on this page.
        QVERIFY(MailSettings::of(store.state().config).aiOffDomains.contains(domain));
        QTRY_VERIFY(test::visibleButton(*page, u"Allow Again"_qs, false));
        QVERIFY(!test::visibleButton(*page, all, false));
        // The tick box itself has to go, not only its tick; otherwise the mail could be put back
        // into the run by hand.
        QVERIFY(!page->findChild<QCheckBox*>(u"tick:"_qs + going.front().id()));
        QTRY_VERIFY(test::visibleButton(*page, u"Allow Again"_qs, false));
        test::visibleButton(*page, u"Allow Again"_qs, false)->click();
        QTRY_VERIFY(test::visibleButton(*page, all, false));

        auto* tick = page->findChild<QCheckBox*>(u"tick:"_qs + going.front().id());
        QVERIFY(tick && tick->isChecked());
        // One tick fewer changes the number in the caption, so the button with the full count can
        // no longer be found.
        tick->setChecked(false);
        QVERIFY(!test::visibleButton(*page, all, false));
        tick->setChecked(true);
        // Index 0 means the first mail in the prompt, which is the first of `going`.
        provider->answerText(Op::Complete, u"{\"mails\":[{\"index\":0,\"what\":\"Checked.\"}]}"_qs);
        QPushButton* send = test::visibleButton(*page, all, false);
        QVERIFY(send && send->isEnabled());
        send->click();
        QTRY_COMPARE(ended.size(), 2);
        QVERIFY(page->done());
        // The same button as before the press: after the run it must not send the mails a second
        // time.
        QVERIFY(!send->isEnabled());
        // One call for the whole selection, not one for each mail.
        QCOMPARE(provider->calls().size(), std::size_t(1));
        const QString prompt = provider->calls().front().input;
        QVERIFY(prompt.contains(u"Mail 0\nSubject: "_qs + going.front().mail->betreff + u'\n'));
        // Mails are numbered from 0. With three going, the prompt holds Mail 0 to Mail 2, and a
        // Mail 3 would mean that a mail went which was not ticked or not allowed.
        QVERIFY(prompt.contains(u"Mail "_qs + QString::number(going.size() - 1) + u"\nSubject: "_qs));
        QVERIFY(!prompt.contains(u"Mail "_qs + QString::number(going.size()) + u"\nSubject: "_qs));
        // The answer's index has been turned back into the proposal's id, under which the check is
        // stored.
        QCOMPARE(mail.state().todoChecks.value(going.front().id()).what, u"Checked."_qs);
        test::visibleButton(*page, u"Back to Mail"_qs, false)->click();
        QVERIFY(!store.state().mainSelection);
    }

    // The AI's sentence on a proposal stands whole under it in a narrow list.
    void theAIsLineIsShownWhole()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        auto provider = std::make_shared<test::FakeAIProvider>();
        QVERIFY(demoWithAI(fixture, provider));
        MailStore& mail = store.slice<MailStore>();
        MailTodoReviewPage* page = reviewPage();
        QVERIFY(page);
        QSignalSpy ended(page, &MailTodoReviewPage::stepEnded);
        QTRY_COMPARE(ended.size(), 1);
        // Far longer than one line of the narrow list, so the row has to grow in height to show it
        // whole.
        const QString what = u"An invoice for October asks which two lines are unclear and wants an answer "
                             "this week, with the billing page named as the place to look."_qs;
        provider->answerText(Op::Complete, u"{\"mails\":[{\"index\":0,\"what\":\""_qs + what + u"\"}]}"_qs);
        QTRY_VERIFY(test::visibleButton(*page, u"Send "_qs, false));
        test::visibleButton(*page, u"Send "_qs, false)->click();
        QTRY_COMPARE(ended.size(), 2);
        // Searched by its text, since this test does not fix which proposal went first. The
        // iterator also carries the key, the proposal's id, which is needed to find the row.
        const auto checked = std::find_if(mail.state().todoChecks.begin(), mail.state().todoChecks.end(),
                                          [&what](const MailTodoCheck& check) { return check.what == what; });
        QVERIFY(checked != mail.state().todoChecks.end());

        // Builds the rows from the state alone, so the layout can be measured without a list on
        // screen.
        const std::vector<ListRow> lines = MailRows::linesOf(mail.state(), MailSettings::of(store.state().config),
                                                             mail.openProposals());
        const auto row = std::find_if(lines.begin(), lines.end(), [&checked](const ListRow& line) {
            return line.key == u"proposal:"_qs + checked.key();
        });
        QVERIFY(row != lines.end());
        const RowFonts fonts = RowFonts::of(nullptr);
        const int width = 300;
        // The height is worked out for the same width and fonts as the layout. If the two
        // disagreed, the sentence would be cut in a rectangle that claims to fit it.
        const RowLayout layout = RowLayout::of(*row, QRect(0, 0, width, RowLayout::height(*row, width, fonts)), fonts);
        QVERIFY(!layout.subtitleCut);
        // simplified() turns line breaks into single blanks, so the wrapped text can be compared
        // with the sentence as it was sent.
        QVERIFY2(layout.subtitleText.simplified().contains(u"AI: "_qs + what), qPrintable(layout.subtitleText));
    }
};

TAVRIN_TEST(MailTodoReviewPageTest)
#include "MailTodoReviewPageTest.moc"
