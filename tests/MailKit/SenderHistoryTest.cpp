/*
 * Checks against an in-memory FakeMailbox how MailSorter looks up earlier mails of a sender and
 * how the plan uses them. The helpers build unread mails and a stock of old ones, dienstVerlauf
 * turns the candidates into searches, and plan joins their result with the Inbox mails. The
 * account name "a" has to agree in the mails, the login data and the map given to
 * FakeMailbox::opener. After a call the tests read the box's command list and session counter, so
 * each test makes its own box.
 */
#include "FakeMailbox.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::mail;
using tavrin::mail::test::FakeMail;
using tavrin::mail::test::FakeMailbox;

namespace {

// Sets no date, so a test that compares the mail with history has to set datum itself.
MailKopf unreadService(qint64 uid, const QString& von)
{
    MailKopf k;
    k.konto = QStringLiteral("a");
    k.uid = uid;
    k.von = von;
    k.betreff = QStringLiteral("Build report");
    k.ungelesen = true;
    return k;
}

const MailZugang historyZugang{QStringLiteral("a"), QStringLiteral("me@tavrin.org"), QStringLiteral("secret")};

MailProfile profile()
{
    return MailProfile::fromAccounts({QStringLiteral("me@tavrin.org")});
}

// Earlier mails of the build robot with UIDs 1 to `count`, all from the start of the year.
void addBuildHistory(FakeMailbox& box, qint64 count, const QString& subject)
{
    // All dates are equal, so only the UID gives the mails an order. It also replaces %1 in the
    // subject, which lets a test tell which mail came back.
    for (qint64 uid = 1; uid <= count; ++uid)
        box.mails[uid] = FakeMail{QStringLiteral("noreply@builds.example"),
                                  subject.arg(uid),
                                  QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                  {},
                                  {}};
}

} // namespace

class SenderHistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noCandidatesNoConnection()
    {
        FakeMailbox box;
        // Each of the three drops out for its own reason: already read, from the profile's own
        // domain, from a freemail address.
        MailKopf read = unreadService(1, QStringLiteral("noreply@builds.example"));
        read.ungelesen = false;
        MailKopf own = unreadService(2, QStringLiteral("bot@tavrin.org"));
        MailKopf person = unreadService(3, QStringLiteral("ann@gmx.de"));
        const auto result = MailSorter::dienstVerlauf(historyZugang, {read, own, person}, profile(),
                                                      FakeMailbox::opener({{QStringLiteral("a"), &box}}));
        QVERIFY(result.isEmpty());
        // Candidates are picked before the opener is called, so a run with nothing to look up
        // costs no login.
        QCOMPARE(box.sessionsOpened, 0);
    }

    void searchesEachPlainAddressOnce()
    {
        FakeMailbox box;
        addBuildHistory(box, 250, QStringLiteral("Build %1"));
        // One subject tests masking and cutting together, and the missing date tests the fallback.
        box.mails[300] = FakeMail{QStringLiteral("notify@x.example"),
                                  QStringLiteral("Code 123456 and 1234567 ") + QString(120, u'y'),
                                  std::nullopt,
                                  {},
                                  {}};
        box.mails[301] = FakeMail{QStringLiteral("notify@x.example"), QString(), std::nullopt, {}, {}};
        MailKopf updates = unreadService(5, QStringLiteral("team@quiet.example"));
        updates.kategorie = QStringLiteral("updates");
        // Five mails, four addresses: the build robot occurs twice but is searched once, and the
        // address with a space and brackets is left out of both the searches and the result.
        const std::vector<MailKopf> koepfe{unreadService(1, QStringLiteral("noreply@builds.example")),
                                           unreadService(2, QStringLiteral("noreply@builds.example")),
                                           unreadService(3, QStringLiteral("noreply (x)@x.example")),
                                           unreadService(4, QStringLiteral("notify@x.example")), updates};
        // Lower bound for the date given to undated mails; the second of slack absorbs rounding.
        const auto before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto result = MailSorter::dienstVerlauf(historyZugang, koepfe, profile(),
                                                      FakeMailbox::opener({{QStringLiteral("a"), &box}}));
        QCOMPARE(result.size(), 3);
        QVERIFY(!result.contains(QStringLiteral("noreply (x)@x.example")));
        QCOMPARE(box.commands.filter(QStringLiteral("SEARCH")),
                 (QStringList{QStringLiteral("SEARCH from:noreply@builds.example newer_than:365d"),
                              QStringLiteral("SEARCH from:notify@x.example newer_than:365d"),
                              QStringLiteral("SEARCH from:team@quiet.example newer_than:365d")}));
        const auto& builds = result.value(QStringLiteral("noreply@builds.example"));
        QCOMPARE(builds.size(), size_t(200));
        // At most 200 mails are kept per sender, the highest UIDs: 250 - 200 + 1 = 51 is the
        // oldest one left and stands at the front.
        QCOMPARE(builds.front().betreff, QStringLiteral("Build 51"));
        // A sender without hits maps to an empty list, and no fetch is sent for it.
        QVERIFY(result.value(QStringLiteral("team@quiet.example")).empty());
        QCOMPARE(box.commands.filter(QStringLiteral("FETCH")).size(), 2);
        const auto& notify = result.value(QStringLiteral("notify@x.example"));
        // Six digits are masked, seven are not. The cut is at 90 characters of the original
        // subject: the text before the padding has 24, so 66 of the 120 padding characters remain.
        QCOMPARE(notify.at(0).betreff,
                 (QStringLiteral("Code ") + codeMask() + QStringLiteral(" and 1234567 ") + QString(90 - 24, u'y')));
        QVERIFY(notify.at(0).datum >= before);
        QCOMPARE(notify.at(1).betreff, QString());
        QCOMPARE(box.commands.last(), QStringLiteral("LOGOUT"));
    }

    void failingSearchFailsTheWholeCall()
    {
        FakeMailbox box;
        // Makes the second of three searches fail. A partial history must not come back, because a
        // missing sender could pass for one without earlier mails.
        box.failOnNth.insert(QStringLiteral("SEARCH"), 2);
        const std::vector<MailKopf> koepfe{unreadService(1, QStringLiteral("noreply-a@builds.example")),
                                           unreadService(2, QStringLiteral("noreply-b@builds.example")),
                                           unreadService(3, QStringLiteral("noreply-c@builds.example"))};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 MailSorter::dienstVerlauf(historyZugang, koepfe, profile(),
                                                           FakeMailbox::opener({{QStringLiteral("a"), &box}})));
        // The session is logged out on the error path too, and the third address is not tried.
        QCOMPARE(box.commands.last(), QStringLiteral("LOGOUT"));
        QCOMPARE(box.commands.filter(QStringLiteral("SEARCH")).size(), 2);
    }

    // The plan reads the Inbox in one session, the history in a second, and plans both.
    void planReadsInboxThenHistory()
    {
        FakeMailbox box;
        addBuildHistory(box, 3, QStringLiteral("Build report %1"));
        MailKopf recurring = unreadService(10, QStringLiteral("noreply@builds.example"));
        // Has to be later than the history mails of 1 January, since only older mails count as
        // earlier ones.
        recurring.datum = QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC);
        recurring.thread = QStringLiteral("t1");
        MailKopf sortedBefore = unreadService(11, QStringLiteral("news@blog.example"));
        sortedBefore.bulk = true;
        // Separate threads keep one mail's decision from holding back the other.
        sortedBefore.thread = QStringLiteral("t2");
        int reads = 0;
        // Replaces the real Inbox reader. It returns mails only for the expected number of days,
        // so a wrong window shows up as missing rows.
        const MailSorter::InboxLeser lesen = [&](MailboxSession& session, const MailZugang&, const MailProfile&,
                                                 int tage) {
            ++reads;
            session.alleOeffnen();
            return tage == MailSorter::einsortierTage ? std::vector<MailKopf>{recurring, sortedBefore}
                                                      : std::vector<MailKopf>{};
        };
        // The key is account and UID of sortedBefore. A mail that was sorted before and is unread
        // in the Inbox again counts as brought back.
        const auto rows = MailSorter::plan(historyZugang, profile(), {QStringLiteral("a:11")},
                                           MailSorter::einsortierTage, lesen,
                                           FakeMailbox::opener({{QStringLiteral("a"), &box}}));
        QCOMPARE(reads, 1);
        QCOMPARE(box.sessionsOpened, 2);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows.at(0).grund, QStringLiteral("machine address, this subject pattern came before"));
        QCOMPARE(rows.at(0).art, std::optional<Art>(Art::Dienste));
        QCOMPARE(rows.at(1).grund, QStringLiteral("you brought back a mail from this sender"));
        // A failing history search fails the plan.
        box.failOnNth.insert(QStringLiteral("SEARCH"), 1);
        // The 30 has to equal einsortierTage: for another value lesen returns no mails, and
        // without candidates there would be no search to fail.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 MailSorter::plan(historyZugang, profile(), {}, 30, lesen,
                                                  FakeMailbox::opener({{QStringLiteral("a"), &box}})));
    }
};

TAVRIN_TEST(SenderHistoryTest)
#include "SenderHistoryTest.moc"
