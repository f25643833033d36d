#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailPage.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Asks for a fixed list of captions in a fixed order, so the result can be compared with an
// expected list as a whole. A button whose caption is not in the list goes unnoticed here; a new
// action has to be added to it.
QStringList visibleActions(QWidget& page)
{
    QStringList shown;
    for (const QString& caption : {u"Done"_qs, u"Delete"_qs, u"Reply"_qs, u"Draft a Reply"_qs, u"Verify"_qs,
                                   u"Save to Merkwarte"_qs, u"To-Do"_qs, u"Send as Callout"_qs})
        if (test::visibleButton(page, caption))
            shown << caption;
    return shown;
}

// Builds one mail of a conversation. Login data is modelled by leaving `prompt` unset while `text`
// stays filled, so code that reads `text` where it should read `prompt` shows up in the to-do
// test.
mail::MailFadenEintrag threadEntry(qint64 uid, const QString& betreff, bool loginData)
{
    mail::MailFadenEintrag entry;
    entry.kopf.uid = uid;
    entry.mail.betreff = betreff;
    entry.mail.text = u"Is Tavrin ready for the demo?"_qs;
    if (!loginData)
        entry.mail.prompt = entry.mail.text;
    return entry;
}

} // namespace

// The two rows of actions above a mail: what the account allows, what the AI may read, the to-do
// about the mail and its address in Gmail.
class MailPageActionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Actions off takes away Done, Delete and Save to Merkwarte; AI off takes away Draft a Reply
    // and Verify. Save to Merkwarte needs both the actions and a vault, which is why it is absent
    // from two rows. Reply, To-Do and Send as Callout stay in each row.
    void theActionsFollowTheAccountAndTheVault_data()
    {
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("ai");
        QTest::addColumn<bool>("vault");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all on") << true << true << true
                                << QStringList{"Done",          "Delete",         "Reply",
                                               "Draft a Reply", "Verify",         "Save to Merkwarte",
                                               "To-Do",         "Send as Callout"};
        QTest::newRow("actions off") << false << true << true
                                     << QStringList{"Reply", "Draft a Reply", "Verify", "To-Do", "Send as Callout"};
        QTest::newRow("ai off") << true << false << true
                                << QStringList{"Done",  "Delete",         "Reply", "Save to Merkwarte",
                                               "To-Do", "Send as Callout"};
        QTest::newRow("no vault") << true << false << false
                                  << QStringList{"Done", "Delete", "Reply", "To-Do", "Send as Callout"};
    }
    void theActionsFollowTheAccountAndTheVault()
    {
        QFETCH(bool, actions);
        QFETCH(bool, ai);
        QFETCH(bool, vault);
        QFETCH(QStringList, shown);
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        // Declared in the test's own scope because the config keeps only its path: the folder has
        // to exist until the page has been checked. It stays empty, since only the presence of a
        // vault matters here.
        QTemporaryDir folder;
        test::seedDemo(fixture.store(), [&](WibbeltConfig& config) {
            test::mailIn(config)->accounts.front().actionsAllowed = actions;
            test::mailIn(config)->accounts.front().aiAllowed = ai;
            if (vault)
                config.vaultPath = folder.path();
        });
        MainWindow::show(MainList::Mail, u"mail:read:demo:110"_qs);
        MailPage* page = nullptr;
        // The assignment sits inside the retried expression, so each attempt looks at the column's
        // current page again. After this line `page` is not null.
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        // The page can stand before its mail has been read. Waiting for a piece of the body keeps
        // the next line from comparing buttons of a half-filled page.
        QTRY_VERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().contains(u"the second line looks like"_qs); }));
        QCOMPARE(visibleActions(*page), shown);
        // Reply answers the newest mail of the conversation (110 came after 101).
        test::visibleButton(*page, u"Reply"_qs)->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"mail:reply:demo:110"_qs));
    }

    void theTodoNamesTheNewestMailAndIsDueTomorrow_data()
    {
        QTest::addColumn<QList<mail::MailFadenEintrag>>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("body");
        // With no entries the to-do falls back to the uid passed in, 7, and has no subject after
        // "Reply: ". The project lookup is not called at all, so the marker text survives.
        QTest::newRow("nothing read yet")
            << QList<mail::MailFadenEintrag>{} << u"Reply: "_qs << u"demo:7"_qs << u"(not asked)"_qs;
        // Uid 9 stands last and is the highest, so the to-do points to demo:9. The text carries no
        // "Re: ", although the newest subject has one.
        QTest::newRow("conversation") << QList{threadEntry(5, u"Launch"_qs, false),
                                               threadEntry(9, u"Re: Launch"_qs, false)}
                                      << u"Reply: Launch"_qs << u"demo:9"_qs << u"Is Tavrin ready for the demo?"_qs;
        // The lookup still runs for this mail, but the body must not reach it; only the subject
        // may appear in the to-do.
        QTest::newRow("login data lends only its subject")
            << QList{threadEntry(5, u"Your code"_qs, true)} << u"Reply: Your code"_qs << u"demo:5"_qs << QString();
    }
    void theTodoNamesTheNewestMailAndIsDueTomorrow()
    {
        QFETCH(QList<mail::MailFadenEintrag>, entries);
        QFETCH(QString, text);
        QFETCH(QString, mail);
        QFETCH(QString, body);
        // A marker rather than an empty string, so that a lookup that never ran can be told from
        // one that was given an empty body.
        QString asked = u"(not asked)"_qs;
        // A fixed clock makes the due date exact: 9 November at 16:30 gives 10 November at 00:00,
        // the start of the next day and not 24 hours later.
        const QDateTime now(QDate(2026, 11, 9), QTime(16, 30));
        const Todo todo = MailPage::todoAbout(
            u"demo"_qs, 7, entries,
            [&asked](const QString&, const QString& text) {
                asked = text;
                return std::optional(u"/work/tavrin"_qs);
            },
            now);
        QCOMPARE(todo.text, text);
        QCOMPARE(todo.mail, std::optional(mail));
        QCOMPARE(asked, body);
        // The lookup returns a folder whenever it is called, so a project is present exactly when
        // there was an entry to ask about.
        QCOMPARE(todo.project.has_value(), !entries.isEmpty());
        QCOMPARE(todo.due, std::optional(QDateTime(QDate(2026, 11, 10), QTime(0, 0))));
        QVERIFY(!todo.doneAt && !todo.note);
    }

    // The Message-ID stays one search term: nothing of it reads as the address's own syntax.
    void theGmailLinkEscapesTheMessageId()
    {
        const std::optional<QUrl> link = MailPage::gmailLink(u"owner@example.org"_qs, u"<a.b-1@mail.example>"_qs);
        QVERIFY(link);
        QCOMPARE(link->host(), u"mail.google.com"_qs);
        QCOMPARE(link->path(), u"/mail/u/owner@example.org/"_qs);
        // Read fully encoded, because a decoded form could show characters that are in fact
        // escaped in the link.
        const QString fragment = link->fragment(QUrl::FullyEncoded);
        QVERIFY2(fragment.startsWith(u"search/rfc822msgid%3A"_qs), qPrintable(fragment));
        // Drops the leading "search/" so that only the term is checked for raw characters; the
        // colon after rfc822msgid has to be %3A as well.
        const QString term = fragment.mid(QStringLiteral("search/").size());
        for (const QChar raw : {u'<', u'>', u'@', u':'})
            QVERIFY2(!term.contains(raw), qPrintable(term));
        // Without an account address there is no mailbox to point at, so no link comes back.
        QVERIFY(!MailPage::gmailLink(QString(), u"<a@b>"_qs));
    }
};

TAVRIN_TEST(MailPageActionsTest)
#include "MailPageActionsTest.moc"
