/*
 * Tests the page that lets the AI check the claims of a mail, first against notes in a vault and
 * then on the web. A fake provider is given its answers before each press and records the calls,
 * and stepEnded tells the tests when a step is over, whether it worked, failed or was refused. The
 * pages are opened by route in a real main window, with the account's AI switch and the vault path
 * set through the config. What the page finds is finally handed to the note form through the
 * MailStore.
 */
#include "Tavrin/Mail/Views/MailVerifyPage.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/MailVerifyText.h"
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

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::addressedAccount;
using test::ShellFixture;
using Op = test::FakeAIProvider::Operation;

namespace {

// Demo mail whose first account may use the AI, a provider that searches the web and a vault.
std::shared_ptr<test::FakeAIProvider> seedWithAI(ShellFixture& fixture, const QString& vault, bool ai = true)
{
    // The provider and config are in place before the mail is seeded, because seeding takes its
    // accounts from the config. The provider is returned so that the test can queue answers and
    // count calls.
    WibbeltStore& store = fixture.store();
    auto provider = std::make_shared<test::FakeAIProvider>();
    provider->setSearchesWeb(true);
    store.setAIProvider(provider);
    store.changeConfig([&](WibbeltConfig& config) {
        MailSettings::Account demo = addressedAccount(u"demo"_qs, u"owner@example.org"_qs);
        demo.aiAllowed = ai;
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {demo};
        config.vaultPath = vault;
    });
    store.slice<MailStore>().seed(MailSettings::of(store.state().config).accounts);
    return provider;
}

// Accepts whatever MailVerifyPage stands in the detail column, without comparing its route. A test
// that opens a second mail therefore has to check that it got a different page. Null means that
// none appeared in time.
MailVerifyPage* verifyPageAt(const QString& route)
{
    MainWindow::show(MainList::Mail, route);
    MailVerifyPage* page = nullptr;
    (void)QTest::qWaitFor([&page] {
        page = qobject_cast<MailVerifyPage*>(MainWindow::window()->detailColumn().page());
        return page != nullptr;
    });
    return page;
}

// Compares the whole text, unlike the tests that look for a part of a label, and also accepts the
// accessible name. Hidden labels do not count, so text prepared but not yet shown gives false.
bool showsText(QWidget& page, const QString& text)
{
    return test::showsLabel(page, [&page, &text](KitLabel* label) {
        return label->isVisibleTo(&page) && (label->text() == text || label->accessibleName() == text);
    });
}

} // namespace

class MailVerifyPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "(none)" stands for an empty optional, which the test puts in its place before comparing.
    void texts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::newRow("a web address shows its host") << "https://news.example/a?b"
                                                      << "news.example";
        QTest::newRow("no host shows the whole text") << "mailto:x"
                                                      << "mailto:x";
        // The opened bracket starts an IPv6 host that never ends, so QUrl rejects the address as a
        // whole.
        QTest::newRow("a text that does not parse is left out") << "http://[bad"
                                                                << "(none)";
    }
    void texts()
    {
        QFETCH(QString, url);
        QFETCH(QString, label);
        QCOMPARE(MailVerifyText::linkLabel(url).value_or(u"(none)"_qs), label);
        QCOMPARE(MailVerifyText::label(MailClaimVerdict::notFound), u"Not found"_qs);
        // 23:30 at one hour behind UTC is 00:30 UTC on the next day. The expected text is
        // therefore the 20th, not the 19th that the sender's own clock shows.
        QCOMPARE(MailVerifyText::day(QDateTime(QDate(2026, 12, 19), QTime(23, 30), Qt::OffsetFromUTC, -3600)),
                 u"2026-12-20"_qs);
    }

    // Each step goes only on a press, after the page shows what goes; the verdict names its note,
    // the web findings their source, and the result waits for the note form.
    void aMailIsCheckedStepByStep()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + u"/30 Ressourcen"_qs));
        QFile note(dir.path() + u"/30 Ressourcen/Rates.md"_qs);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("Rates\nThe October invoice uses the new rate of 2026.\n");
        // Closing writes the buffered text to disk, where the check will read it.
        note.close();
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        // Takes the place of the real desktop, so pressing a note's button is recorded instead of
        // opening another program.
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        fixture.store().setDesktop(desktop);
        auto provider = seedWithAI(fixture, dir.path());
        MailVerifyPage* page = verifyPageAt(u"mail:verify:demo:101"_qs);
        QVERIFY(page);
        QTRY_VERIFY(test::visibleButton(*page, u"Verify"_qs));
        // The name of the AI service and the mail's text are on the page before anything goes, and
        // the call list below is still empty.
        QVERIFY(showsText(*page, fixture.store().slice<MailStore>().aids().mailAIProviderName()));
        QVERIFY(test::showsLabel(*page, [](KitLabel* label) { return label->text().contains(u"second line"_qs); }));
        QVERIFY(provider->calls().empty());

        // Two answers for the same operation are queued and used in order: the first lists the
        // claims, the second judges them. Swapped, the claims step would get verdicts it cannot
        // use.
        provider->answerText(
            Op::Complete,
            u"{\"claims\":[{\"claim\":\"The October invoice uses the new rate.\", \"search\":\"october invoice rate\"}]}"_qs);
        // The quote begins in lower case while the note has "The October invoice". The verdict is
        // still accepted, so the comparison with the note must not depend on case.
        provider->answerText(
            Op::Complete,
            u"{\"verdicts\":[{\"index\":0,\"verdict\":\"contradicted\",\"note\":\"Rates\", \"quote\":\"the october invoice uses the new rate\",\"why\":\"The mail says old.\"}]}"_qs);
        QSignalSpy ended(page, &MailVerifyPage::stepEnded);
        test::visibleButton(*page, u"Verify"_qs)->click();
        QTRY_COMPARE(ended.size(), 1);
        // One press makes both calls, the claims and then the verdicts, and ends as a single step.
        QCOMPARE(provider->calls().size(), std::size_t(2));
        // The result part stands in the page when the step ends, but a part put into a shown page
        // is shown by the layout one turn of the event loop later.
        QTRY_VERIFY(showsText(*page, u"Contradicted"_qs));
        QVERIFY(showsText(*page, u"The mail says old."_qs));
        QVERIFY(test::visibleButton(*page, u"Rates"_qs));
        test::visibleButton(*page, u"Rates"_qs)->click();
        // Exactly one request, and to Obsidian's own link scheme: the note opens in its app.
        QCOMPARE(desktop->asked().size(), 1);
        QVERIFY(desktop->asked().front().startsWith(u"link obsidian://open?"_qs));
        // The claim and the words searched for stand in one line, so the reader can see how the
        // note was found.
        QVERIFY(showsText(*page, u"The October invoice uses the new rate. · october invoice rate"_qs));

        // Index 0 refers to the same claim as before. The web may disagree with the notes, and
        // here it does.
        provider->answerText(
            Op::Research,
            u"{\"findings\":[{\"index\":0,\"verdict\":\"supported\", \"url\":\"https://rates.example/2026\",\"why\":\"Listed.\"}]}"_qs);
        test::visibleButton(*page, u"Search the Web"_qs)->click();
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(provider->calls().back().operation, Op::Research);
        // The source's button carries only the host, as MailVerifyText::linkLabel gives it, not
        // the full address.
        QTRY_VERIFY(test::visibleButton(*page, u"rates.example"_qs));
        // With the findings in place the web step is not offered again.
        QVERIFY(!test::visibleButton(*page, u"Search the Web"_qs));

        // Nothing is written to the vault by this press. The result is parked under the mail's key
        // in `pendingCheck`, and the selection moves to the note form for the same mail.
        test::visibleButton(*page, u"Save to Merkwarte…"_qs)->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"mail:brain:demo:101"_qs));
        const QString section = fixture.store().slice<MailStore>().state().pendingCheck.value(u"demo:101"_qs);
        // Both findings are kept as separate lines, though they contradict each other: the note as
        // a [[Rates]] link and the web source with its full address.
        QVERIFY2(section.contains(u"- The October invoice uses the new rate.: contradicted in the notes ([[Rates]])\n"
                                  "- The October invoice uses the new rate.: supported on the web, "
                                  "https://rates.example/2026\n"_qs),
                 qPrintable(section));
    }

    // Only an answer that lists no claims means there is nothing to check; one that does not read
    // says so, and Verify stays there for another try.
    void anAnswerThatDoesNotReadIsAFailure_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        const QString unreadable = u"The AI’s answer could not be read. Nothing was saved."_qs;
        QTest::newRow("prose") << u"The mail claims several things about the invoice."_qs << unreadable;
        // Valid up to the point where it breaks off. It must not be taken for a list with no
        // claims, or a broken answer would look like a mail with nothing to check.
        QTest::newRow("cut-off JSON") << u"{\"claims\":[{\"claim\":\"The Oct"_qs << unreadable;
        QTest::newRow("empty answer") << QString() << unreadable;
        // The one row that reads properly: an empty list is a real result and gets a wording of
        // its own.
        QTest::newRow("no claims") << u"{\"claims\":[]}"_qs
                                   << u"The AI found nothing in this mail that can be checked."_qs;
    }
    void anAnswerThatDoesNotReadIsAFailure()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        auto provider = seedWithAI(fixture, dir.path());
        MailVerifyPage* page = verifyPageAt(u"mail:verify:demo:101"_qs);
        QVERIFY(page);
        QTRY_VERIFY(test::visibleButton(*page, u"Verify"_qs));
        provider->answerText(Op::Complete, answer);
        QSignalSpy ended(page, &MailVerifyPage::stepEnded);
        test::visibleButton(*page, u"Verify"_qs)->click();
        QTRY_COMPARE(ended.size(), 1);
        QTRY_VERIFY2(showsText(*page, shown), qPrintable(shown));
        // With no claims to judge, the second call for verdicts must not be made, whether the
        // answer was unreadable or empty of claims.
        QCOMPARE(provider->calls().size(), std::size_t(1));
    }

    // The account's AI switch decides at once; a refused check keeps the review for a retry.
    void theAccountsSwitchAndRefusals()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        // Starts with the AI off and no vault path, so both messages can be seen in one test.
        auto provider = seedWithAI(fixture, QString(), false);
        MailVerifyPage* page = verifyPageAt(u"mail:verify:demo:101"_qs);
        QVERIFY(page);
        QTRY_VERIFY(showsText(*page, u"AI is off for this account. Settings › Mail."_qs));
        // The page stays open during the change: Verify has to appear on it without the mail being
        // opened again.
        fixture.store().changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->accounts.front().aiAllowed = true; });
        QTRY_VERIFY(test::visibleButton(*page, u"Verify"_qs));
        QVERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().startsWith(u"No Merkwarte on this computer"_qs); }));
        // Written partly in capitals, so the refusal below also shows that the sender's domain is
        // matched regardless of case.
        fixture.store().changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->aiOffDomains = {u"CLIENT.example.com"_qs}; });
        QSignalSpy ended(page, &MailVerifyPage::stepEnded);
        test::visibleButton(*page, u"Verify"_qs)->click();
        // A refused check ends the step like any other. Without the signal the page would seem to
        // be working forever.
        QTRY_COMPARE(ended.size(), 1);
        QTRY_VERIFY(showsText(*page, MailAIGate::domainOffText)); // shown a turn of the event loop later
        QVERIFY(test::visibleButton(*page, u"Verify"_qs)->isEnabled());
        // The refusal has to come before the provider is reached, so not even one call may be
        // recorded.
        QVERIFY(provider->calls().empty());

        MailVerifyPage* login = verifyPageAt(u"mail:verify:demo:102"_qs);
        // The helper would also accept the page of the mail before, so a different pointer proves
        // that a new one was built.
        QVERIFY(login && login != page);
        QTRY_VERIFY(showsText(
            *login, u"This mail looks like it holds login data or a reset link. It stays away from the AI."_qs));
        // A uid the mailbox does not hold: the page has to stop saying that it is reading, and
        // must not offer Verify with nothing to send.
        MailVerifyPage* gone = verifyPageAt(u"mail:verify:demo:999"_qs);
        QTRY_VERIFY(!showsText(*gone, u"Reading the mail…"_qs));
        QVERIFY(!test::visibleButton(*gone, u"Verify"_qs));
    }
};

TAVRIN_TEST(MailVerifyPageTest)
#include "MailVerifyPageTest.moc"
