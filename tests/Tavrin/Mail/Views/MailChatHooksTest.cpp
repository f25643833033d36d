#include "Tavrin/Mail/Views/MailChatHooks.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "common/Dates.h"
#include "portfolio-library/MailHeaderCache.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

const QString asked = QStringLiteral("Which mails wait for my reply?");

MailSettings::Account account(const QString& konto, const QString& address, bool ai)
{
    MailSettings::Account made;
    made.konto = konto;
    made.address = address;
    made.aiAllowed = ai;
    return made;
}

MailHeaderCache::Row waiting(const QString& konto, qint64 uid, const QString& von, const QString& name,
                             const QString& betreff, int hoursAgo)
{
    return {.konto = konto,
            .uid = uid,
            .von = von,
            .name = name,
            .betreff = betreff,
            .datum = dates::now().addSecs(-3600 * hoursAgo),
            .ungelesen = true,
            .topf = QStringLiteral("antwort"),
            .geld = false,
            .eigene = false,
            .bekannt = true,
            .thread = QStringLiteral("t") + QString::number(uid)};
}

// The mail as the registration sees it in an off-line test instance: two accounts, the AI on for
// the first only, two sender domains kept from the AI, and the headers a read `ageSeconds` ago
// left in the header cache.
struct MailDesk {
    ShellFixture shell{ShellFixture::Features::None};
    std::shared_ptr<test::FakeAIProvider> ai = std::make_shared<test::FakeAIProvider>();
    MailStore* mails = nullptr;

    MailDesk(bool anyAI, qint64 ageSeconds)
    {
        const QString cache = test::homeDir() + QStringLiteral("/chat-mail-")
            + QUuid::createUuid().toString(QUuid::Id128);
        MailStoreSetup setup;
        setup.cacheDir = cache;
        setup.logPath = cache + QStringLiteral("/sorted.jsonl");
        setup.networkAllowed = false;
        mails = &shell.store().attachOnce<MailStore>(std::move(setup));
        registerMailViews(shell.registry());
        // What the application hands the chat of mail.
        shell.registry().attachSlice<ChatNotes>(MailChatHooks::noteSearch());
        shell.registry().attachSlice<ChatMail>(MailChatHooks::waiting(*mails, shell.store()), MailStore::readDays);
        shell.store().changeConfig([anyAI](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = {
                account(QStringLiteral("a1b2"), QStringLiteral("owner@example.org"), anyAI),
                account(QStringLiteral("c3d4"), QStringLiteral("private@example.net"), false)};
            test::mailIn(config)->aiOffDomains = {QStringLiteral("bank.example.net"),
                                                  QStringLiteral("Shop.EXAMPLE.org")};
        });
        const QDateTime at = dates::now().addSecs(-ageSeconds);
        MailHeaderCache first{.konto = QStringLiteral("a1b2"),
                              .address = QStringLiteral("owner@example.org"),
                              .at = at,
                              .agentsAllowed = false,
                              .rows = {}};
        first.rows = {
            waiting(first.konto, 1, QStringLiteral("lena@client.example.com"), QStringLiteral("Lena Marquardt"),
                    QStringLiteral("Invoice for October"), 2),
            waiting(first.konto, 2, QStringLiteral("info@BANK.Example.net"), QStringLiteral("Bank"),
                    QStringLiteral("Your statement is ready"), 3),
            waiting(first.konto, 3, QStringLiteral("sales@shop.example.org"), QStringLiteral("Shop"),
                    QStringLiteral("Your order shipped"), 4),
            waiting(first.konto, 4, QStringLiteral("no-reply@accounts.example.com"), QString(),
                    QStringLiteral("Your verification code"), 5),
            waiting(first.konto, 5, QStringLiteral("jonas@example.net"), QString(), QStringLiteral("Friday?"), 6)};
        first.write(cache);
        MailHeaderCache second{.konto = QStringLiteral("c3d4"),
                               .address = QStringLiteral("private@example.net"),
                               .at = at,
                               .agentsAllowed = false,
                               .rows = {waiting(QStringLiteral("c3d4"), 6, QStringLiteral("otto@example.net"),
                                                QStringLiteral("Otto"), QStringLiteral("Photos from the trip"), 1)}};
        second.write(cache);
        bool loaded = false;
        [](MailStore* slice, bool* done) -> QCoro::Task<> {
            co_await slice->loadCacheOnce();
            *done = true;
        }(mails, &loaded);
        [&] { QTRY_VERIFY(loaded); }();
        shell.store().setAIProvider(ai);
        ai->answerText(test::FakeAIProvider::Operation::Complete, QStringLiteral("Lena waits."));
    }

    // What the AI was told when asked `said`.
    QString promptFor(const QString& said)
    {
        std::optional<QString> answer;
        [](WibbeltStore* store, QString question, std::optional<QString>* out) -> QCoro::Task<> {
            *out = co_await ChatKnowledge::reply(*store, question, {});
        }(&shell.store(), said, &answer);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answer, 20000); }();
        return ai->calls().empty() ? QString() : ai->calls().back().input;
    }
};

QString mailSectionOf(const QString& prompt)
{
    const qsizetype start = prompt.indexOf(QStringLiteral("## Mail"));
    // Up to the next section or the end of what is known.
    return start < 0
        ? QString()
        : prompt.mid(start).section(QStringLiteral("\n\n"), 0, 0).section(QStringLiteral("\nKNOWN>>>"), 0, 0);
}

} // namespace

// The chat knows the mail that waits for a reply through the hook mail hands the application:
// only from accounts whose AI is on, never from a sender domain kept from the AI (in any letter
// case on either side) and never with a subject that looks like login data.
class MailChatHooksTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theChatKnowsOnlyTheMailTheAIMaySee()
    {
        MailDesk desk(true, 0);
        const QString section = mailSectionOf(desk.promptFor(asked));
        const QString day = dates::now().addSecs(-3600 * 2).toUTC().toString(Qt::ISODate).left(10);
        const QString jonasDay = dates::now().addSecs(-3600 * 6).toUTC().toString(Qt::ISODate).left(10);
        QCOMPARE(section,
                 QStringLiteral("## Mail that waits for a reply, headers only (2)\n- ") + day
                     + QStringLiteral(" · Lena Marquardt · Invoice for October · owner@example.org\n- ") + jonasDay
                     + QStringLiteral(" · example.net · Friday? · owner@example.org"));
        // A fresh read is not repeated: the off-line instance would have said so.
        QVERIFY(desk.mails->state().problems.isEmpty());
        // A question that is not about mail leaves mail out.
        QVERIFY(mailSectionOf(desk.promptFor(QStringLiteral("Where are the harbor maps?"))).isEmpty());
    }

    void aReadOlderThanTenMinutesIsRepeatedFirst_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("reads");
        QTest::newRow("read a minute ago") << qint64(60) << false;
        QTest::newRow("read eleven minutes ago") << qint64(660) << true;
    }
    void aReadOlderThanTenMinutesIsRepeatedFirst()
    {
        QFETCH(qint64, age);
        QFETCH(bool, reads);
        MailDesk desk(true, age);
        QVERIFY(mailSectionOf(desk.promptFor(asked)).contains(QStringLiteral("Invoice for October")));
        QCOMPARE(desk.mails->state().problems.contains(QStringLiteral("-")), reads);
    }

    // With the AI off for every account the chat says so, and reads no mail for it.
    void withTheAIOffEverywhereNoMailIsRead()
    {
        MailDesk desk(false, 660);
        QCOMPARE(mailSectionOf(desk.promptFor(asked)),
                 QStringLiteral("## Mail\nAI is off for every mail account, so no mail is known here."));
        QVERIFY(desk.mails->state().problems.isEmpty());
    }
};

TAVRIN_TEST(MailChatHooksTest)
#include "MailChatHooksTest.moc"
