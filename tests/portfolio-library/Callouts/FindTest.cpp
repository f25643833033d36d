/*
 * Checks the rules a Find derives from its own fields: which list it belongs to, whether it is
 * closed or due, what kind a captured text is and when two finds are equal. Qt Test runs a slot
 * once for each row of the function that bears its name plus _data. Times are offsets from one
 * fixed moment, which is also handed to isDue as its argument. Enum values travel through the
 * tables as int and are cast back in the slots.
 */
#include "portfolio-library/Callouts/Find.h"
#include "tests/support/CalloutMetaTypes.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Fixed and in UTC, so the one-second edges in isDue_data do not depend on when or where the tests
// run.
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

// Each call draws a new id, so two results differ even for the same arguments; a test that needs
// equal finds has to copy one.
Find make(std::optional<ZurufType> type, Find::Kind kind, Find::Status status, bool project, bool area)
{
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = now;
    find.type = type;
    find.kind = kind;
    find.status = status;
    if (project)
        find.project = QStringLiteral("/Users/fenno/Projects/alpha");
    if (area)
        find.area = QUuid::createUuid();
    return find;
}

} // namespace

class FindTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The last three columns are the expected flags. No row expects more than one of them, and a
    // project, an area or the status Used goes with none at all.
    void listFlags_data()
    {
        QTest::addColumn<std::optional<ZurufType>>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("area");
        QTest::addColumn<bool>("inEingang");
        QTest::addColumn<bool>("isResource");
        QTest::addColumn<bool>("isLooseThought");
        const int text = int(Find::Kind::Text), url = int(Find::Kind::Url), repo = int(Find::Kind::GithubRepo);
        const int open = int(Find::Status::New), used = int(Find::Status::Used);
        // A row must stream exactly the type of its column, so the absent type has to be an empty
        // optional of ZurufType; a bare std::nullopt would not match.
        const std::optional<ZurufType> none;
        QTest::newRow("untyped text") << none << text << open << false << false << true << false << false;
        QTest::newRow("link typed text is a resource")
            << std::optional(ZurufType::Link) << text << open << false << false << false << true << false;
        QTest::newRow("merken") << std::optional(ZurufType::Merken) << text << open << false << false << false << true
                                << false;
        // Without a type the kind decides, and links and repos are resources. A type goes before
        // the kind: the same url typed Idee, two rows down, expects inEingang instead.
        QTest::newRow("untyped url") << none << url << open << false << false << false << true << false;
        QTest::newRow("untyped repo") << none << repo << open << false << false << false << true << false;
        QTest::newRow("typed idee url is no resource")
            << std::optional(ZurufType::Idee) << url << open << false << false << true << false << false;
        // A Gedanke is loose only while it is open and has no place. Two of the next three rows
        // add a project or an area, the third closes it, and each change alone clears the flag.
        QTest::newRow("open gedanke") << std::optional(ZurufType::Gedanke) << text << open << false << false << false
                                      << false << true;
        QTest::newRow("gedanke with project")
            << std::optional(ZurufType::Gedanke) << text << open << true << false << false << false << false;
        QTest::newRow("gedanke with area")
            << std::optional(ZurufType::Gedanke) << text << open << false << true << false << false << false;
        QTest::newRow("used gedanke") << std::optional(ZurufType::Gedanke) << text << used << false << false << false
                                      << false << false;
        // Open and without project or area, yet Neu expects none of the three flags.
        QTest::newRow("neu") << std::optional(ZurufType::Neu) << text << open << false << false << false << false
                             << false;
        QTest::newRow("area only") << std::optional(ZurufType::Frage) << text << open << false << true << false << false
                                   << false;
        QTest::newRow("project only") << std::optional(ZurufType::Frage) << text << open << true << false << false
                                      << false << false;
        QTest::newRow("used frage") << std::optional(ZurufType::Frage) << text << used << false << false << false
                                    << false << false;
    }
    void listFlags()
    {
        QFETCH(std::optional<ZurufType>, type);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(bool, project);
        QFETCH(bool, area);
        const Find find = make(type, Find::Kind(kind), Find::Status(status), project, area);
        QTEST(find.inEingang(), "inEingang");
        QTEST(find.isResource(), "isResource");
        QTEST(find.isLooseThought(), "isLooseThought");
        // This needs no column: the table holds only New and Used, so the status itself gives the
        // expected value.
        QCOMPARE(find.isClosed(), status == int(Find::Status::Used));
    }

    void isDue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("capturedSecondsAgo");
        QTest::addColumn<std::optional<qint64>>("reviewInSeconds");
        QTest::addColumn<bool>("due");
        const int open = int(Find::Status::Reviewed);
        // The age limit is inclusive: 3 * 86,400 = 259,200 seconds is due, 259,199 is not.
        QTest::newRow("exactly three days old") << open << qint64(259'200) << std::optional<qint64>() << true;
        QTest::newRow("a second younger") << open << qint64(259'199) << std::optional<qint64>() << false;
        // Ten seconds is far too young to be due by age, so only the review date can decide here,
        // and a date equal to now counts.
        QTest::newRow("review date now") << open << qint64(10) << std::optional<qint64>(0) << true;
        // A review date replaces the age rule: 900,000 seconds is over ten days, yet a date 60
        // seconds ahead holds the find back.
        QTest::newRow("review date ahead beats age") << open << qint64(900'000) << std::optional<qint64>(60) << false;
        // Both age and review date would make this one due, so only the status can stop it.
        QTest::newRow("used never due") << int(Find::Status::Used) << qint64(900'000) << std::optional<qint64>(-60)
                                        << false;
        QTest::newRow("archived never due")
            << int(Find::Status::Archived) << qint64(900'000) << std::optional<qint64>() << false;
    }
    void isDue()
    {
        QFETCH(int, status);
        QFETCH(qint64, capturedSecondsAgo);
        QFETCH(std::optional<qint64>, reviewInSeconds);
        Find find = make(std::nullopt, Find::Kind::Text, Find::Status(status), false, false);
        find.capturedAt = now.addSecs(-capturedSecondsAgo);
        // Tests for presence, not for zero: 0 means a review date of exactly now, while an empty
        // value leaves the age rule to decide.
        if (reviewInSeconds)
            find.reviewAt = now.addSecs(*reviewInSeconds);
        QTEST(find.isDue(now), "due");
    }

    void detectKind_data()
    {
        QTest::addColumn<QString>("captured");
        QTest::addColumn<int>("kind");
        QTest::newRow("upper-case scheme with blanks") << "  HTTPS://Example.org/a \n" << int(Find::Kind::Url);
        QTest::newRow("plain http") << "http://example.org" << int(Find::Kind::Url);
        // A repo is recognised in the middle of a sentence and without a scheme.
        QTest::newRow("repo without scheme in a sentence")
            << "look at github.com/fenno/tool soon" << int(Find::Kind::GithubRepo);
        QTest::newRow("repo link") << "https://GitHub.com/a/b" << int(Find::Kind::GithubRepo);
        // A scheme alone does not make a link; ftp stays text.
        QTest::newRow("other scheme") << "ftp://example.org/file" << int(Find::Kind::Text);
        QTest::newRow("text") << "buy milk" << int(Find::Kind::Text);
    }
    void detectKind()
    {
        QFETCH(QString, captured);
        QTEST(int(Find::detectKind(captured)), "kind");
    }

    void equalityComparesPlaceName()
    {
        Find a = make(std::nullopt, Find::Kind::Text, Find::Status::New, false, false);
        a.place = Find::Place{52.5, 13.4, std::nullopt};
        // A second call of make would bring a new id and differ for that reason. With a copy, only
        // the place's name changes while both coordinates stay, so a comparison of coordinates
        // alone would fail the last check.
        Find b = a;
        QVERIFY(a == b);
        b.place->name = QStringLiteral("Berlin");
        QVERIFY(!(a == b));
    }
};

TAVRIN_TEST(FindTest)
#include "FindTest.moc"
