/*
 * Checks the rules that decide whether a mail is sorted away and where to. einsortierArt judges
 * one mail by its own fields and the profile, wiederkehrend compares its subject with earlier
 * ones, and planen combines both with the mails brought back, the mails held back in review and
 * the other mails of a thread. Each decision has an optional Art and a reason. An empty Art means
 * that the mail stays, so the tests compare the reason to see which rule decided.
 */
#include "MailKit/SortRules.h"
#include "MailKit/SortPlanner.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;

namespace {

// Without further changes this mail gives no rule a reason to sort it, unless the sender does. Its
// date is the same moment from which history counts its days.
MailKopf service(const QString& von, const QString& betreff = QStringLiteral("Weekly digest of things"))
{
    MailKopf k;
    k.konto = QStringLiteral("a");
    k.von = von;
    k.betreff = betreff;
    k.ungelesen = true;
    k.datum = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
    return k;
}

// Folded over several lines as in a real mail header. The name before the first semicolon is the
// server that made the checks, and the results after it name the domain they hold for.
const QString googleAuthentication = QStringLiteral(
    "mx.google.com;\n       dkim=pass header.i=@tavrin.org header.s=resend header.b=abc;\n"
    "       spf=pass smtp.mailfrom=x;\n       dmarc=pass (p=NONE sp=NONE dis=NONE) header.from=tavrin.org");

MailKopf ownRoutine()
{
    MailKopf k = service(QStringLiteral("no-reply@tavrin.org"));
    k.eigene = true;
    // The capital letter and the white space around the word are intended: the mark must still be
    // recognised.
    k.harniskArt = QStringLiteral("  Routine \n");
    k.pruefung = googleAuthentication;
    return k;
}

// Mixed case in the first address tests that addresses are stored in lower case. The second is a
// freemail address, whose domain must not become a home domain.
MailProfile ownProfile()
{
    return MailProfile::fromAccounts({QStringLiteral("Me@Tavrin.org"), QStringLiteral("me@gmail.com")});
}

// All rows get the same date, counted back from the date that service sets. A negative daysBefore
// puts them after the mail.
SenderHistory history(const QString& von, const QStringList& subjects, int daysBefore = 1)
{
    std::vector<MailVerlaufszeile> rows;
    for (const QString& subject : subjects)
        rows.push_back({QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC).addDays(-daysBefore), subject});
    return {{von, rows}};
}

} // namespace

class SortRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void profileFromAccounts()
    {
        const MailProfile profile = ownProfile();
        QCOMPARE(profile.addresses, (QStringList{QStringLiteral("me@tavrin.org"), QStringLiteral("me@gmail.com")}));
        QCOMPARE(profile.homeDomains, QStringList{QStringLiteral("tavrin.org")});
        QVERIFY(profile.services);
        // Subdomains belong to the own domain and case does not matter. The next address ends in
        // the same letters but has no dot before them, so it is foreign.
        QVERIFY(profile.istEigeneDomain(QStringLiteral("X@Mail.Tavrin.org")));
        QVERIFY(!profile.istEigeneDomain(QStringLiteral("x@nottavrin.org")));
        const MailProfile freemailOnly = MailProfile::fromAccounts({QStringLiteral("me@gmail.com")});
        QVERIFY(freemailOnly.homeDomains.isEmpty());
        QVERIFY(!freemailOnly.services);
    }

    // Qt Test runs einsortierArt once for each row made here. An empty second value means that the
    // mail stays. Several rows set two signs that pull in different directions, to fix which rule
    // wins.
    void einsortierArt_data()
    {
        QTest::addColumn<MailKopf>("record");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("grund");
        // Changes a copy, so the shared shop mail is the same at the start of each row.
        auto with = [](MailKopf k, auto change) {
            change(k);
            return k;
        };
        const MailKopf shop = service(QStringLiteral("info@shop.de"));
        // The promotions tab alone would make this an advert, but the star is the stronger sign.
        QTest::newRow("starred ad") << with(shop, [](MailKopf& k) {
            k.labels = {QStringLiteral("\\Starred")};
            k.kategorie = QStringLiteral("promotions");
        }) << QString() << QStringLiteral("starred");
        QTest::newRow("user label") << with(shop, [](MailKopf& k) { k.labels = {QStringLiteral("Reisen")}; })
                                    << QString() << QStringLiteral("already has a label of yours");
        // Neither Gmail's own labels, which start with a backslash, nor the sorter's labels under
        // Automatisch count as labels of the user.
        QTest::newRow("system labels pass") << with(shop, [](MailKopf& k) {
            k.labels = {QStringLiteral("\\Inbox"), QStringLiteral("Automatisch/Foren")};
            k.bulk = true;
        }) << QStringLiteral("Newsletter") << QStringLiteral("unsubscribe or list header");
        // The list header would make it a newsletter, but an earlier mail to the sender takes
        // precedence.
        QTest::newRow("known newsletter") << with(shop, [](MailKopf& k) {
            k.bulk = true;
            k.bekannt = true;
        }) << QString() << QStringLiteral("you wrote to this sender before");
        // The reason speaks of earlier mails although none were passed in. einsortierArt only
        // judges the address; planen does the comparison with history.
        QTest::newRow("machine") << service(QStringLiteral("notifications@github.com"), QStringLiteral("New star"))
                                 << QStringLiteral("Dienste")
                                 << QStringLiteral("machine address, this subject pattern came before");
        QTest::newRow("please") << service(QStringLiteral("info@shop.de"), QStringLiteral("Please rate us"))
                                << QString() << QStringLiteral("subject sounds like something to do");
        QTest::newRow("warning sign") << service(QStringLiteral("info@shop.de"), QStringLiteral("⚠ heads up"))
                                      << QString() << QStringLiteral("subject sounds like something to do");
        // Compare the next row: there the two addresses differ only in the subdomain, and both
        // come down to shop.de, so the reply address is no obstacle.
        QTest::newRow("reply elsewhere") << with(shop, [](MailKopf& k) {
            k.antwortAn = QStringLiteral("ann@person.de");
        }) << QString() << QStringLiteral("reply address points elsewhere, maybe a person");
        QTest::newRow("reply subdomain") << with(service(QStringLiteral("info@mail.shop.de")), [](MailKopf& k) {
            k.antwortAn = QStringLiteral("help@shop.de");
            k.kategorie = QStringLiteral("social");
        }) << QStringLiteral("Social") << QStringLiteral("Gmail tab Social");
        // The telling word follows a hyphen and counts as a word of its own. In databank, in the
        // next row, the letters of bank are only part of a longer word and must not match.
        QTest::newRow("insurer") << service(QStringLiteral("info@allianz-versicherung.de")) << QString()
                                 << QStringLiteral("sender sounds like money, access or law");
        QTest::newRow("bank inside word") << with(service(QStringLiteral("info@databank.de")), [](MailKopf& k) {
            k.kategorie = QStringLiteral("forums");
        }) << QStringLiteral("Foren") << QStringLiteral("Gmail tab Forums");
        QTest::newRow("freemail") << service(QStringLiteral("ann@gmx.de")) << QString()
                                  << QStringLiteral("private address, probably a person");
        QTest::newRow("nothing") << shop << QString() << noSureSign();
        // The next rows each spoil one part of this mail, which shows that mark and proof are both
        // required.
        QTest::newRow("own routine proven")
            << ownRoutine() << QStringLiteral("Dienste")
            << QStringLiteral("own service, marked routine, origin confirmed by Google");
        QTest::newRow("own without mark")
            << with(ownRoutine(), [](MailKopf& k) { k.harniskArt.clear(); }) << QString()
            << QStringLiteral("own service without a routine mark, a request can be behind it");
        // The mark is just a header text, so without Google's result it does not count.
        QTest::newRow("own without proof")
            << with(ownRoutine(), [](MailKopf& k) { k.pruefung.clear(); }) << QString()
            << QStringLiteral("routine mark without proof that it comes from your own service");
        // The Google text with all its passes is still there, but another server's name now comes
        // first. The results count only if the text starts with the expected server.
        QTest::newRow("proof by another server")
            << with(ownRoutine(), [](MailKopf& k) { k.pruefung = QStringLiteral("evil.example; ") + k.pruefung; })
            << QString() << QStringLiteral("routine mark without proof that it comes from your own service");
    }

    void einsortierArt()
    {
        QFETCH(MailKopf, record);
        QFETCH(QString, art);
        QFETCH(QString, grund);
        // The full name is needed because the test method of the same name hides the free function
        // inside this class.
        const SortDecision decision = tavrin::mail::einsortierArt(record, ownProfile());
        QCOMPARE(decision.art ? tavrin::enumToString(*decision.art) : QString(), art);
        QCOMPARE(decision.grund, grund);
    }

    void ownDomainWithoutServiceStays()
    {
        // The mail has neither the own-service flag nor a routine mark, so the shared domain alone
        // keeps it in the Inbox.
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("me@firma.de")});
        const auto decision = tavrin::mail::einsortierArt(service(QStringLiteral("boss@firma.de")), profile);
        QCOMPARE(decision.grund, QStringLiteral("from your own domain, a person can be behind it"));
    }

    void wiederkehrend_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<bool>("expected");
        // Numbers and punctuation are dropped before comparing, so all three begin with "your
        // order shipped", as does "Your order 77 shipped yesterday". The differing last words do
        // no harm.
        const QStringList orders{QStringLiteral("Your order 1234 shipped today"),
                                 QStringLiteral("Your order #99 shipped late"), QStringLiteral("Your order: shipped!")};
        QTest::newRow("first words") << QStringLiteral("Your order 77 shipped yesterday") << orders << true;
        // The same subject with only two earlier matches stays below the required three.
        QTest::newRow("two of three") << QStringLiteral("Your order 77 shipped yesterday") << orders.mid(0, 2) << false;
        // The beginnings differ here, so the match comes from the common end "build passed today".
        // The capital in the third subject does not matter.
        QTest::newRow("last words") << QStringLiteral("Monday: build passed today")
                                    << QStringList{QStringLiteral("x build passed today"),
                                                   QStringLiteral("y build passed today"),
                                                   QStringLiteral("Build passed today!")}
                                    << true;
        // Three identical subjects are not enough if they have a single word, which says too
        // little about a pattern.
        QTest::newRow("one word") << QStringLiteral("Hi")
                                  << QStringList{QStringLiteral("Hi"), QStringLiteral("Hi"), QStringLiteral("Hi")}
                                  << false;
    }

    void wiederkehrend()
    {
        QFETCH(QString, subject);
        QFETCH(QStringList, earlier);
        QFETCH(bool, expected);
        QCOMPARE(tavrin::mail::wiederkehrend(subject, earlier, 3), expected);
    }

    void domainVon()
    {
        // The result is in lower case and cut to the last two parts of the host name. An address
        // without an @ gives an empty string.
        QCOMPARE(tavrin::mail::domainVon(QStringLiteral("A@Mail.Shop.DE")), QStringLiteral("shop.de"));
        QCOMPARE(tavrin::mail::domainVon(QStringLiteral("nohost")), QString());
    }

    void planMachineNeedsRecurringSubject()
    {
        const MailKopf mail = service(QStringLiteral("notifications@github.com"), QStringLiteral("Weekly digest 12"));
        const QStringList three{QStringLiteral("Weekly digest 9"), QStringLiteral("Weekly digest 10"),
                                QStringLiteral("Weekly digest 11")};
        // The arguments after the history are the keys of mails sorted before and of mails held
        // back in review, both empty here.
        auto rows = planen({mail}, history(mail.von, three), {}, {}, ownProfile());
        QCOMPARE(rows.front().art, std::optional<Art>(Art::Dienste));
        // With two earlier mails the machine address alone no longer suffices, and the mail stays
        // with a reason of its own.
        rows = planen({mail}, history(mail.von, three.mid(0, 2)), {}, {}, ownProfile());
        QCOMPARE(rows.front().grund, QStringLiteral("a new kind of mail from this service"));
        // Earlier mails must be older than the mail itself.
        rows = planen({mail}, history(mail.von, three, -1), {}, {}, ownProfile());
        QVERIFY(!rows.front().art);
    }

    void planUpdatesTabWithHistory()
    {
        MailKopf mail = service(QStringLiteral("info@shop.de"), QStringLiteral("Weekly digest 12"));
        mail.kategorie = QStringLiteral("updates");
        const QStringList three{QStringLiteral("Weekly digest 9"), QStringLiteral("Weekly digest 10"),
                                QStringLiteral("Weekly digest 11")};
        auto rows = planen({mail}, history(mail.von, three), {}, {}, ownProfile());
        QCOMPARE(rows.front().art, std::optional<Art>(Art::Dienste));
        QCOMPARE(rows.front().grund, QStringLiteral("Gmail tab Updates, this subject pattern came before"));
        rows = planen({mail}, {}, {}, {}, ownProfile());
        QCOMPARE(rows.front().grund, noSureSign());
    }

    void planKeepsThreadsSendersAndReviewTogether()
    {
        MailKopf ad = service(QStringLiteral("deals@shop.de"));
        ad.kategorie = QStringLiteral("promotions");
        ad.uid = 1;
        ad.thread = QStringLiteral("t");
        // Would stay by itself as a private address. Through the shared thread it also keeps the
        // advert above, which would otherwise be sorted.
        MailKopf person = service(QStringLiteral("ann@gmx.de"));
        person.uid = 2;
        person.thread = QStringLiteral("t");
        // Differs from the advert in being read, and has its own thread so that no other rule is
        // involved.
        MailKopf read = ad;
        read.uid = 3;
        read.ungelesen = false;
        read.thread = QStringLiteral("r");
        MailKopf broughtBack = service(QStringLiteral("News@Blog.de"));
        broughtBack.uid = 4;
        broughtBack.bulk = true;
        broughtBack.thread = QStringLiteral("b1");
        // Not in the set of mails brought back. It is held through its sender, which matches the
        // one above only if case is ignored.
        MailKopf sameSender = service(QStringLiteral("news@blog.de"));
        sameSender.uid = 5;
        sameSender.bulk = true;
        sameSender.thread = QStringLiteral("b2");
        MailKopf heldBack = ad;
        // A copy of the advert in a thread of its own, so only the review can be what keeps it.
        heldBack.uid = 6;
        heldBack.thread = QStringLiteral("h");

        // Keys are account and UID: a:4 is the mail brought back and a:6 the one held back in
        // review.
        const auto rows = planen({ad, person, read, broughtBack, sameSender, heldBack}, {}, {QStringLiteral("a:4")},
                                 {QStringLiteral("a:6")}, ownProfile());
        // The read mail gets no row, so rows 2, 3 and 4 belong to UIDs 4, 5 and 6.
        QCOMPARE(rows.size(), size_t(5));
        QCOMPARE(rows.at(0).grund, QStringLiteral("same thread as a mail that stays"));
        QVERIFY(!rows.at(0).art);
        QCOMPARE(rows.at(2).grund, QStringLiteral("you brought back a mail from this sender"));
        QCOMPARE(rows.at(3).grund, QStringLiteral("you brought back a mail from this sender"));
        QCOMPARE(rows.at(4).grund, QStringLiteral("held back in your review"));
    }
};

TAVRIN_TEST(SortRulesTest)
#include "SortRulesTest.moc"
