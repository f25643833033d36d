/*
 * Checks how a mail is handed over to the rest of the program: as a guess at its project, as a
 * callout (a Find) and as a to-do. The calls to MailHandover are static and get the time as an
 * argument, so one fixed "now" makes due dates and capture times exact. projects() builds the
 * candidates that the guess then searches, and proposalOfKind() the mail behind the to-dos.
 * Optional inputs are given as an empty optional or a null pointer.
 */
#include "Tavrin/Mail/MailHandover.h"
#include "tests/support/TestRegistry.h"

#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

FolderCache folder(const QString& name, const QString& path, bool enabled = true)
{
    FolderCache made;
    made.displayName = name;
    made.path = path;
    made.enabled = enabled;
    return made;
}

// Four folders, two of them with nicknames. Nicknames are joined to a folder by path, not by name,
// and the result keeps the order of the folders, which the index checks below rely on.
std::vector<ZurufRouter::Candidate> projects()
{
    const std::vector<FolderCache> folders = {folder("Kiosk", "/p/kiosk"), folder("Ledger", "/p/ledger"),
                                              folder("Abc", "/p/abc"), folder("Weatherstation", "/p/ws", false)};
    // Nicknames from the PARA book, then from the learned vocabulary; a path no folder has is ignored.
    const std::vector<ZurufRouter::Candidate> routing = {{"Abc", "/p/abc", {"abcshop"}}, {"Gone", "/p/gone", {"gone"}}};
    const std::vector<ZurufRouter::Candidate> vocabulary = {{"Ledger", "/p/ledger", {"bookkeeping"}}};
    return MailHandover::candidates(folders, routing, vocabulary);
}

// The account and uid give the reference "demo:111" that the to-do must carry, and the subject
// gives its text when no check supplies one.
MailVorschlag proposalOfKind(MailVorschlagArt art)
{
    MailVorschlag made;
    made.kopf.konto = QStringLiteral("demo");
    made.kopf.uid = 111;
    made.kopf.betreff = QStringLiteral("owner/shop - 1 internal incident detected");
    made.art = art;
    return made;
}

const QDateTime now(QDate(2026, 11, 9), QTime(15, 30), QTimeZone::systemTimeZone());

// Takes the day from now and its time zone, so midnight(1) is 2026-11-10 at 00:00 there. Counting
// days rather than hours keeps it at midnight across a clock change.
QDateTime midnight(int days)
{
    return QDateTime(now.date().addDays(days), QTime(0, 0), now.timeZone());
}

} // namespace

class MailHandoverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void candidatesCarryTheNicknamesOfTheirPath()
    {
        const std::vector<ZurufRouter::Candidate> made = projects();
        // Four folders make four candidates: the routing entry for /p/gone adds none.
        QCOMPARE(made.size(), std::size_t(4)); // a switched-off project counts too
        QCOMPARE(made.at(1).path, u"/p/ledger"_qs);
        QCOMPARE(made.at(1).aliases, QStringList{"bookkeeping"});
        QCOMPARE(made.at(2).aliases, QStringList{"abcshop"});
        QVERIFY(made.at(0).aliases.isEmpty());
    }

    void projectGuess_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("path"); // empty: no guess
        QTest::newRow("subject names one") << "Kiosk release tonight"
                                           << ""
                                           << "/p/kiosk";
        // The body is asked when the subject leaves more than one project: here it names only
        // Ledger, so the tie is broken. In the next row it is empty and no guess is made.
        QTest::newRow("subject names two, body decides") << "Kiosk and Ledger release"
                                                         << "Only the Ledger broke."
                                                         << "/p/ledger";
        QTest::newRow("subject names two, body none") << "Kiosk and Ledger release"
                                                      << ""
                                                      << "";
        // Case counts in the body but not in the subject: the same words give no project here and
        // Kiosk in the next row.
        QTest::newRow("lower-case name in the body") << "Hello"
                                                     << "the kiosk broke"
                                                     << "";
        QTest::newRow("lower-case name in the subject") << "the kiosk broke"
                                                        << ""
                                                        << "/p/kiosk";
        // A name of three letters is too short to go by, even in both places. The same project is
        // still found by its longer nickname in the next row.
        QTest::newRow("three-letter name never") << "Abc is down"
                                                 << "Abc is down"
                                                 << "";
        QTest::newRow("nickname of four letters or more") << "abcshop is down"
                                                          << ""
                                                          << "/p/abc";
        QTest::newRow("vocabulary nickname") << "bookkeeping fails"
                                             << ""
                                             << "/p/ledger";
        // "weather station" is read together as Weatherstation. This project is switched off and
        // is guessed all the same.
        QTest::newRow("one name written as two words") << "The weather station is off"
                                                       << ""
                                                       << "/p/ws";
        // "There" has a capital letter like a name but belongs to no candidate.
        QTest::newRow("nothing named") << "Lunch?"
                                       << "See you There"
                                       << "";
    }
    void projectGuess()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, path);
        // No guess becomes an empty string, which equals the empty path of the rows that expect
        // none.
        QCOMPARE(MailHandover::projectGuess(projects(), subject, body).value_or(QString()), path);
    }

    void callout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("project"); // empty: none chosen
        QTest::addColumn<int>("kind");
        // The blanks and the line break around the text are there to be trimmed. Naming Kiosk must
        // not set a project, since the callout takes only a chosen one.
        QTest::newRow("plain text naming a project, none chosen") << "  The Kiosk needs a fix\n"
                                                                  << "" << int(Find::Kind::Text);
        // A repository is recognised in the middle of the text, unlike the plain link in the next
        // row, which stands at the beginning.
        QTest::newRow("a repository anywhere") << "see github.com/owner/shop please"
                                               << "/p/kiosk" << int(Find::Kind::GithubRepo);
        QTest::newRow("begins with a link") << "https://example.com/report"
                                            << "" << int(Find::Kind::Url);
    }
    void callout()
    {
        QFETCH(QString, text);
        QFETCH(QString, project);
        QFETCH(int, kind);
        const std::optional<QString> chosen = project.isEmpty() ? std::nullopt : std::optional(project);
        const Find find = MailHandover::callout(u"demo"_qs, 101, u"  Invoice \n"_qs, text, chosen, now);
        QCOMPARE(find.source, u"mail"_qs);
        // The first row gives "The Kiosk needs a fix", a blank line and "Mail: demo:101". The
        // reference at the end is the way back to the mail.
        QCOMPARE(find.rawValue, text.trimmed() + u"\n\nMail: demo:101"_qs);
        QCOMPARE(int(find.kind), kind);
        QCOMPARE(find.title, std::optional(u"Invoice"_qs));
        QCOMPARE(find.type, std::optional(ZurufType::Auftrag));
        QCOMPARE(find.project, chosen);
        // The assignment is set only together with a project; without one both stay empty.
        QCOMPARE(find.assignedBy, chosen ? std::optional(Find::Assignment::Du) : std::optional<Find::Assignment>());
        QCOMPARE(find.capturedAt, now);
        QVERIFY(!find.id.isNull());
    }

    // A title of blanks is trimmed to nothing but stays a set optional, which is not the same as
    // having no title.
    void anEmptyTitleStaysAnEmptyTitle()
    {
        const Find find = MailHandover::callout(u"demo"_qs, 7, u" "_qs, u"x"_qs, std::nullopt, now);
        QCOMPARE(find.title, std::optional(QString()));
        QCOMPARE(find.rawValue, u"x\n\nMail: demo:7"_qs);
    }

    void todo_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("withCheck");
        QTest::addColumn<QString>("checkTodo");
        QTest::addColumn<bool>("checkDate");
        QTest::addColumn<bool>("withFinding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note"); // empty: none
        QTest::addColumn<QDateTime>("due");
        const QString subject = u"owner/shop - 1 internal incident detected"_qs;
        // The kind decides text and day when there is no check: security puts "Check: " before the
        // subject and is due today, a deadline takes the bare subject and is due tomorrow.
        QTest::newRow("security without a check") << int(MailVorschlagArt::sicherheit) << false << "" << false << false
                                                  << "Check: " + subject << "" << midnight(0);
        QTest::newRow("deadline without a check")
            << int(MailVorschlagArt::frist) << false << "" << false << false << subject << "" << midnight(1);
        // An empty to-do in the check does not wipe the text, but the check's date replaces the
        // deadline's usual tomorrow: four days on, 2026-11-13.
        QTest::newRow("check without a to-do keeps the rule text, takes its day")
            << int(MailVorschlagArt::frist) << true << "" << true << false << subject << "AI: A key leaked."
            << midnight(4);
        // The check's own to-do replaces the text, without the "Check: " prefix. It has no date
        // here, so security's today stands. The finding's sentences are joined by a blank on one
        // line and the check's summary follows on the next.
        QTest::newRow("finding and check: two lines, the finding first")
            << int(MailVorschlagArt::sicherheit) << true << "Rotate the key" << false << true << "Rotate the key"
            << "Checked on this computer: Key found. Still in main.\nAI: A key leaked." << midnight(0);
    }
    void todo()
    {
        QFETCH(int, art);
        QFETCH(bool, withCheck);
        QFETCH(QString, checkTodo);
        QFETCH(bool, checkDate);
        QFETCH(bool, withFinding);
        QFETCH(QString, text);
        QFETCH(QString, note);
        QFETCH(QDateTime, due);
        MailTodoCheck check{true, u"A key leaked."_qs, checkTodo, std::nullopt, false};
        if (checkDate)
            check.date = midnight(4);
        const SecretFinding finding{{u"Key found."_qs, u"Still in main."_qs}, false};
        // A null pointer means that there was no check or no finding.
        const Todo made = MailHandover::todo(proposalOfKind(MailVorschlagArt(art)), withCheck ? &check : nullptr,
                                             withFinding ? &finding : nullptr, u"/p/shop"_qs, now);
        QCOMPARE(made.text, text);
        // A missing note and an empty one count as the same here.
        QCOMPARE(made.note.value_or(QString()), note);
        QCOMPARE(made.due, std::optional(due));
        QCOMPARE(made.mail, std::optional(u"demo:111"_qs));
        QCOMPARE(made.project, std::optional(u"/p/shop"_qs));
        QCOMPARE(made.createdAt, now);
        // A fresh to-do is open: neither done nor already reminded of.
        QVERIFY(!made.doneAt && !made.remindedAt);
    }
};

TAVRIN_TEST(MailHandoverTest)
#include "MailHandoverTest.moc"
