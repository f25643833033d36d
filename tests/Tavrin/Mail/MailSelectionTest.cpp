/*
 * Checks how a route string turns into a mail selection, and the texts and filters behind the mail
 * lists. The parse table pairs each route with an optional selection, and an empty optional means
 * that the route is refused. The list checks build mail headers in memory and hand them over as
 * arguments, so they need no store or server. Dates that end up in a text are made in local time,
 * which keeps the expected words the same in any time zone.
 */
#include "Tavrin/Mail/MailSelection.h"
#include "Tavrin/Mail/MailListText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Kind = MailSelection::Kind;

class MailSelectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<std::optional<MailSelection>>("selection");
        // Expected value for a route that points at one mail; its address stays empty.
        const auto mail = [](Kind kind, const char* konto, qint64 uid) {
            return std::optional(MailSelection{kind, QString::fromLatin1(konto), uid, {}});
        };
        // Expected value for a route without a mail: empty konto, uid 0, and an address only where
        // the route carries one.
        const auto plain = [](Kind kind, QString address = {}) {
            return std::optional(MailSelection{kind, {}, 0, std::move(address)});
        };
        const std::optional<MailSelection> none;
        QTest::newRow("read") << "mail:read:ab12:42" << mail(Kind::read, "ab12", 42);
        QTest::newRow("ai") << "mail:ai:ab12:42" << mail(Kind::ai, "ab12", 42);
        QTest::newRow("reply") << "mail:reply:ab12:42" << mail(Kind::reply, "ab12", 42);
        QTest::newRow("verify") << "mail:verify:ab12:42" << mail(Kind::verify, "ab12", 42);
        QTest::newRow("brain") << "mail:brain:ab12:42" << mail(Kind::brain, "ab12", 42);
        QTest::newRow("callout") << "mail:callout:ab12:42" << mail(Kind::callout, "ab12", 42);
        // Empty pieces between colons are skipped, so "ab12::42" still splits into ab12 and 42.
        QTest::newRow("doubled colon") << "mail:read:ab12::42" << mail(Kind::read, "ab12", 42);
        QTest::newRow("colons around") << "mail:read::ab12:42:" << mail(Kind::read, "ab12", 42);
        QTest::newRow("plus") << "mail:read:ab12:+42" << mail(Kind::read, "ab12", 42);
        // A sign is read as part of the number and a negative uid is not refused, so code that
        // uses a selection cannot take its uid to be positive.
        QTest::newRow("minus") << "mail:read:ab12:-3" << mail(Kind::read, "ab12", -3);
        // With empty pieces skipped only ab12 is left, and a mail route needs exactly two pieces,
        // konto and uid.
        QTest::newRow("no uid") << "mail:read:ab12:" << none;
        QTest::newRow("no key") << "mail:read::42" << none;
        QTest::newRow("letters in uid") << "mail:read:ab12:4x" << none;
        // Three pieces are refused; "a:b" is not put back together as a konto.
        QTest::newRow("three pieces") << "mail:read:a:b:42" << none;
        // This is one more than 9223372036854775807, the largest qint64, so the route is refused
        // instead of wrapping to a negative uid.
        QTest::newRow("beyond 64 bits") << "mail:read:ab12:9223372036854775808" << none;
        // Unlike a mail route, this one is valid with nothing after its colon and yields an empty
        // address.
        QTest::newRow("from, empty") << "mail:from:" << plain(Kind::from);
        // Whatever follows the prefix is the address, unchanged: the leading space and the
        // capitals survive.
        QTest::newRow("from, as written") << "mail:from: Anna@Example.org" << plain(Kind::from, " Anna@Example.org");
        QTest::newRow("new") << "mail:new" << plain(Kind::compose);
        QTest::newRow("sort") << "mail:sort" << plain(Kind::sort);
        QTest::newRow("runs") << "mail:runs" << plain(Kind::runs);
        QTest::newRow("todos") << "mail:todos" << plain(Kind::todos);
        QTest::newRow("prefix alone") << "mail:" << none;
        // Prefix and word must match in full and in lower case, which this row and the next two
        // check from different sides.
        QTest::newRow("capital word") << "mail:Sort" << none;
        QTest::newRow("word with more") << "mail:sort/x" << none;
        QTest::newRow("capital prefix") << "Mail:sort" << none;
        QTest::newRow("other route") << "goal:sort" << none;
    }
    void parse()
    {
        QFETCH(QString, route);
        QFETCH(std::optional<MailSelection>, selection);
        QCOMPARE(MailSelection::parse(route), selection);
    }

    void accountSuffix_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("suffix");
        // With a single account there is nothing to tell apart, so the suffix is empty.
        QTest::newRow("one account") << QStringList{"anna@example.org"} << QString();
        QTest::newRow("two accounts") << QStringList{"anna@example.org", "bob@example.net"} << QString(" · anna");
        // The text before the first at sign is empty here, yet the suffix must still be "anna".
        QTest::newRow("leading at") << QStringList{"@anna@example.org", "bob@example.net"} << QString(" · anna");
        QTest::newRow("no at") << QStringList{"anna", "bob@example.net"} << QString(" · anna");
    }
    void accountSuffix()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, suffix);
        MailSettings settings;
        for (int i = 0; i < addresses.size(); ++i) {
            MailSettings::Account account;
            account.konto = QStringLiteral("k%1").arg(i);
            account.address = addresses[i];
            settings.accounts.push_back(account);
        }
        QCOMPARE(MailListText::accountSuffix(settings, QStringLiteral("k0")), suffix);
        // A konto that belongs to no account gets no suffix, even where two accounts would call
        // for one.
        QCOMPARE(MailListText::accountSuffix(settings, QStringLiteral("zz")), QString());
    }

    void subtitles()
    {
        const QDateTime when(QDate(2026, 11, 9), QTime(15, 5), Qt::LocalTime);
        QCOMPARE(MailListText::mailDay(when), QStringLiteral("Nov 9, 2026 at 3:05 PM"));
        mail::MailKopf kopf;
        kopf.von = QStringLiteral("anna@example.org");
        kopf.datum = when;
        kopf.bekannt = true;
        // All optional parts at once: the star for a known sender, the count because it is above
        // 1, and the suffix, which brings its own separator. The name is still empty, so the
        // address stands in for it.
        QCOMPARE(MailListText::mailSubtitle(kopf, 3, QStringLiteral(" · anna")),
                 QStringLiteral("★ anna@example.org · Nov 9, 2026 at 3:05 PM · 3 mails · anna"));
        kopf.name = QStringLiteral("Anna");
        kopf.bekannt = false;
        // A name replaces the address, and a count of 1 is left out.
        QCOMPARE(MailListText::mailSubtitle(kopf, 1, {}), QStringLiteral("Anna · Nov 9, 2026 at 3:05 PM"));
        QCOMPARE(MailListText::title({}), QStringLiteral("(no subject)"));
        QCOMPARE(MailListText::senderSubtitle({QStringLiteral("a@b.example"), 1, 0, when}),
                 QStringLiteral("1 mail, last Nov 9, 2026 at 3:05 PM"));
        // The third value is the number of unread mails; it was 0 in the check before, and its
        // part was missing from the text.
        QCOMPARE(MailListText::senderSubtitle({QStringLiteral("a@b.example"), 4, 2, when}),
                 QStringLiteral("4 mails, 2 unread, last Nov 9, 2026 at 3:05 PM"));
        QCOMPARE(MailListText::hitsHeading(0), QStringLiteral("No hit"));
        QCOMPARE(MailListText::hitsHeading(1), QStringLiteral("1 hits, newest first"));
    }

    // A conversation counts as unread when any of its loaded mails is.
    void unreadConversations()
    {
        mail::MailKopf read;
        read.konto = QStringLiteral("a");
        read.thread = QStringLiteral("t1");
        mail::MailKopf unread = read;
        // Shares konto and thread with the read mail, so this single unread one makes the read one
        // look unread too.
        unread.uid = 2;
        unread.ungelesen = true;
        // Has no thread and is not unread, so it must not be caught up in the conversation t1 of
        // the same konto.
        mail::MailKopf alone;
        alone.konto = QStringLiteral("a");
        const QSet<QString> set = MailListText::unreadConversations({read, unread, alone});
        QVERIFY(MailListText::looksUnread(read, set));
        QVERIFY(!MailListText::looksUnread(alone, set));
        // The thread counts only together with its konto: t1 in account b is a different
        // conversation from t1 in account a.
        mail::MailKopf otherAccount = read;
        otherAccount.konto = QStringLiteral("b");
        QVERIFY(!MailListText::looksUnread(otherAccount, set));
    }

    // Exactly this address, newest first; equal dates keep the loaded order.
    void aSendersMails()
    {
        const QDateTime day(QDate(2026, 11, 9), QTime(15, 5), Qt::UTC);
        std::vector<mail::MailKopf> koepfe;
        // Uid 2 differs only by a capital A and uid 5 has another sender, so both drop out
        // although they are the newest. Of the others, uid 3 at two hours leads, and uids 1 and 4
        // tie at zero hours and stay as loaded.
        for (const auto& [uid, von, hours] : std::vector<std::tuple<qint64, QString, int>>{{1, u"a@b.example"_qs, 0},
                                                                                           {2, u"A@b.example"_qs, 5},
                                                                                           {3, u"a@b.example"_qs, 2},
                                                                                           {4, u"a@b.example"_qs, 0},
                                                                                           {5, u"c@d.example"_qs, 9}}) {
            mail::MailKopf kopf;
            kopf.konto = u"k"_qs;
            kopf.uid = uid;
            kopf.von = von;
            kopf.datum = day.addSecs(hours * 3600);
            koepfe.push_back(kopf);
        }
        QStringList order;
        for (const mail::MailKopf& kopf : MailListText::fromSender(koepfe, u"a@b.example"_qs))
            order << kopf.id();
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE(order, (QStringList{u"k:3"_qs, u"k:1"_qs, u"k:4"_qs}));
        QVERIFY(MailListText::fromSender(koepfe, u"nobody@b.example"_qs).empty());
        QCOMPARE(MailListText::senderMeta(0), u"0 mails. Headers only until you open one."_qs);
        QCOMPARE(MailListText::senderMeta(1), u"1 mail. Headers only until you open one."_qs);
    }
};

TAVRIN_TEST(MailSelectionTest)
#include "MailSelectionTest.moc"
