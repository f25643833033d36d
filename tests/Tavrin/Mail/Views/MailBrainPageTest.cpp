/*
 * Drives the page that turns a mail into a vault note, mostly through the real main window. The
 * shell tests seed one demo account in the store, open a route that ends in account and mail id,
 * and work the form through its object names and button texts. One signal reports the end of both
 * a suggestion and a save, so the tests count it before they read the outcome. Saved notes are
 * read back from a temporary folder. Store settings are also changed while a page is open, and the
 * page has to follow.
 */
#include "Tavrin/Mail/Views/MailBrainPage.h"
#include "Tavrin/Mail/MailStore.h"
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
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::addressedAccount;
using test::ShellFixture;
using Op = test::FakeAIProvider::Operation;

namespace {

// Both switches start on, so an empty pair of braces allows everything; the values are given in
// the order ai, actions, and {true, false} therefore means AI on and saving off.
struct Switches {
    bool ai = true;
    bool actions = true;
};

// The provider is returned as well as handed to the store, so a test can still script its next
// answer. An empty vault path stands for no vault chosen.
std::shared_ptr<test::FakeAIProvider> seedForNotes(ShellFixture& fixture, const QString& vault, Switches switches)
{
    WibbeltStore& store = fixture.store();
    auto provider = std::make_shared<test::FakeAIProvider>();
    store.setAIProvider(provider);
    store.changeConfig([&](WibbeltConfig& config) {
        MailSettings::Account demo = addressedAccount(u"demo"_qs, u"owner@example.org"_qs);
        demo.aiAllowed = switches.ai;
        demo.actionsAllowed = switches.actions;
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {demo};
        config.vaultPath = vault;
    });
    // The seed takes its accounts from the store's config, so this has to follow the config change
    // above.
    store.slice<MailStore>().seed(MailSettings::of(store.state().config).accounts);
    return provider;
}

// Gives null when no note page turns up before the wait runs out. The wait looks at the page's
// type and not at its route, so a test going from one note page to another has to compare the
// pointers itself.
MailBrainPage* notePageAt(const QString& route)
{
    MainWindow::show(MainList::Mail, route);
    MailBrainPage* page = nullptr;
    (void)QTest::qWaitFor([&page] {
        page = qobject_cast<MailBrainPage*>(MainWindow::window()->detailColumn().page());
        return page != nullptr;
    });
    return page;
}

bool saysOnPage(QWidget& page, const QString& text)
{
    // Visibility is asked relative to the page, so a hidden label does not count, while the state
    // of the window around the page plays no part. The accessible name is accepted too, for labels
    // whose spoken text differs from the drawn one.
    return test::showsLabel(page, [&page, &text](KitLabel* label) {
        return label->isVisibleTo(&page) && (label->text() == text || label->accessibleName() == text);
    });
}

QString readAll(const QString& path)
{
    // A file that can't be opened reads as an empty string, so the caller's content check fails.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class MailBrainPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs whatMaySave once for each row here. The first row is the smallest form that
    // saves; the other two blank one field each while the other stays good, so each field is shown
    // to block saving by itself.
    void whatMaySave_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("saves");
        QTest::newRow("one character and one point") << "a"
                                                     << "- x" << true;
        QTest::newRow("a title of spaces and tabs") << " \t "
                                                    << "- x" << false;
        QTest::newRow("points of blank lines") << "Title"
                                               << "\n  \n"
                                               << false;
    }
    void whatMaySave()
    {
        QFETCH(QString, title);
        QFETCH(QString, points);
        QFETCH(bool, saves);
        QCOMPARE(MailBrainPage::canSave(title, points), saves);
        // The flag tells whether a check goes along, and only then may the sentence promise the
        // verdicts.
        QVERIFY(MailBrainPage::goesInto(true).startsWith(
            u"Goes into the Merkwarte: the title, these points, the check’s verdicts and the mail’s id."_qs));
        QVERIFY(!MailBrainPage::goesInto(false).contains(u"verdicts"_qs));
    }

    // The form starts from the subject, the AI fills the points on request, and the note lands
    // in the vault's inbox with the check the verify page left; then that check is gone.
    void aMailIsKeptAsANote()
    {
        QTemporaryDir vault;
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        auto provider = seedForNotes(fixture, vault.path(), {});
        MailStore& mail = fixture.store().slice<MailStore>();
        // The check has to wait in the store under account and mail id, the same "demo:101" that
        // ends the route below, before the page opens.
        mail.aids().setPendingCheck(u"demo:101"_qs,
                                    u"\n## Checked (AI, 2026-12-19)\n\n- A: supported in the notes\n"_qs);
        MailBrainPage* page = notePageAt(u"mail:brain:demo:101"_qs);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QLineEdit*>(u"mailBrainTitle"_qs));
        auto* title = page->findChild<QLineEdit*>(u"mailBrainTitle"_qs);
        auto* points = page->findChild<QPlainTextEdit*>(u"mailBrainPoints"_qs);
        QCOMPARE(title->text(), u"Question about the invoice for October"_qs);
        QVERIFY(saysOnPage(*page, u"No project"_qs));
        // The title is already filled from the subject, but the points are still empty.
        QVERIFY(!test::visibleButton(*page, u"Save to Merkwarte"_qs)->isEnabled());
        QVERIFY(page->findChild<QCheckBox*>());
        QVERIFY(test::showsLabel(*page,
                                 [](KitLabel* label) { return label->text().contains(u", the check’s verdicts"_qs); }));

        provider->answerText(Op::Complete, u"- The October invoice has the old rate.\n"_qs);
        // The spy stays for both steps: the suggestion brings its count to 1 and the save further
        // down to 2.
        QSignalSpy ended(page, &MailBrainPage::stepEnded);
        test::visibleButton(*page, u"Suggest Key Points"_qs)->click();
        QTRY_COMPARE(ended.size(), 1);
        // The answer's closing line break is not carried into the field.
        QCOMPARE(points->toPlainText(), u"- The October invoice has the old rate."_qs);
        title->setText(u"October rate"_qs);
        QVERIFY(test::visibleButton(*page, u"Save to Merkwarte"_qs)->isEnabled());
        test::visibleButton(*page, u"Save to Merkwarte"_qs)->click();
        QTRY_COMPARE(ended.size(), 2);
        QVERIFY(page->saved());
        const QString text = readAll(*page->saved());
        // Checking the end of the text fixes the order: the points first, then the check, with
        // nothing after it. The heading is the edited title, not the subject.
        QVERIFY2(text.contains(u"mail_id: demo:101\n"_qs) && text.contains(u"# October rate\n"_qs)
                     && text.endsWith(u"## Key Points\n\n- The October invoice has the old rate.\n\n## Checked (AI, "
                                      "2026-12-19)\n\n- A: supported in the notes\n"_qs),
                 qPrintable(text));
        // The note refers to the mail by its id; the sender's address stays out.
        QVERIFY(!text.contains(u"lena@client.example.com"_qs));
        QCOMPARE(QFileInfo(*page->saved()).absolutePath(), QDir(vault.path()).filePath(u"00 Eingang"_qs));
        QTRY_VERIFY(saysOnPage(*page, QFileInfo(*page->saved()).fileName()));
        QVERIFY(!mail.state().pendingCheck.contains(u"demo:101"_qs));
        test::visibleButton(*page, u"Back to the Mail"_qs)->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"mail:read:demo:101"_qs));
    }

    // Without a vault the vault sentence wins; saving off stops the form; no AI, or a mail that
    // may hold login data, offers no suggestion, and a note without the check gets none.
    void whatThePageOffers()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        seedForNotes(fixture, QString(), {true, false});
        MailBrainPage* page = notePageAt(u"mail:brain:demo:101"_qs);
        QTRY_VERIFY(saysOnPage(*page, u"No Merkwarte chosen yet. Choose its folder in Settings › Watched Folders."_qs));
        QTemporaryDir vault;
        // The page stays open through this change and the next one, so each new state must come
        // from the config alone.
        fixture.store().changeConfig([&](WibbeltConfig& config) { config.vaultPath = vault.path(); });
        QTRY_VERIFY(saysOnPage(*page, u"Saving is off for this account. Settings › Mail."_qs));
        fixture.store().changeConfig([](WibbeltConfig& config) {
            test::mailIn(config)->accounts.front().actionsAllowed = true;
            test::mailIn(config)->accounts.front().aiAllowed = false;
        });
        QTRY_VERIFY(page->findChild<QLineEdit*>(u"mailBrainTitle"_qs));
        QVERIFY(!test::visibleButton(*page, u"Suggest Key Points"_qs));
        QVERIFY(!page->findChild<QCheckBox*>());

        fixture.store().changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->accounts.front().aiAllowed = true; });
        // The AI is on again, so a missing suggestion button here is due to the mail and not to
        // the account's switch.
        MailBrainPage* login = notePageAt(u"mail:brain:demo:102"_qs);
        QVERIFY(login && login != page);
        QTRY_VERIFY(login->findChild<QLineEdit*>(u"mailBrainTitle"_qs));
        QVERIFY(!test::visibleButton(*login, u"Suggest Key Points"_qs));
        login->findChild<QPlainTextEdit*>(u"mailBrainPoints"_qs)->setPlainText(u"- kept"_qs);
        QSignalSpy ended(login, &MailBrainPage::stepEnded);
        test::visibleButton(*login, u"Save to Merkwarte"_qs)->click();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(login->saved());
        QVERIFY(readAll(*login->saved()).endsWith(u"## Key Points\n\n- kept\n"_qs));

        MailBrainPage* gone = notePageAt(u"mail:brain:demo:999"_qs);
        // The title field is also missing while the mail is being read, so the reading line has to
        // go before its absence means anything.
        QTRY_VERIFY(!saysOnPage(*gone, u"Reading the mail…"_qs));
        QVERIFY(!gone->findChild<QLineEdit*>(u"mailBrainTitle"_qs));
    }
};

TAVRIN_TEST(MailBrainPageTest)
#include "MailBrainPageTest.moc"
