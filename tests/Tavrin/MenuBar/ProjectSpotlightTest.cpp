/*
 * Checks that requests to publish the project list are gathered into one run, ten seconds after
 * the latest request, and that a run writes only differences to the search index. Each test
 * schedules, moves the fixture's clock and asks the publication whether it is due. The results are
 * read from the index, from the publication counter and from the number of times the project list
 * was fetched.
 */
#include "Tavrin/MenuBar/ProjectSpotlight.h"
#include "Tavrin/MenuBar/ProjectSearchIndex.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

ProjectEntity listed(const QString& name, const QString& verdict = QStringLiteral("Continue"))
{
    ProjectEntity made;
    made.id = QStringLiteral("/p/") + name;
    made.name = name;
    made.verdict = verdict;
    return made;
}

QStringList namesIn(const ProjectSearchIndex& index)
{
    QStringList names;
    for (const ProjectEntity& item : index.items())
        names << item.name;
    return names;
}

// The publication with a clock the test moves; the timer is never waited for.
struct Fixture {
    // Starts at the clock's zero point and moves only through wait(), so spans are exact to the
    // millisecond.
    std::chrono::steady_clock::time_point at{};
    std::vector<ProjectEntity> current{listed("Alpha"), listed("Beta")};
    int reads = 0;
    // The publication holds on to this index, and its callback uses `current` and `reads`. All
    // three are declared before it, so they are ready when it is built and outlive it.
    ProjectSearchIndex index;
    ProjectSpotlight spotlight{index, [this] {
                                   ++reads;
                                   return current;
                               }};
    Fixture()
    {
        spotlight.setClock([this] { return at; });
    }
    // Stands in for the timer firing: time passes first, then the publication checks whether it is
    // due.
    void wait(std::chrono::milliseconds span)
    {
        at += span;
        spotlight.runIfDue();
    }
};

} // namespace

class ProjectSpotlightTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aBurstPublishesOnceTenSecondsAfterItsLastCall()
    {
        Fixture fixture;
        for (int i = 0; i < 100; ++i) {
            fixture.spotlight.schedule();
            fixture.wait(99ms); // the timer of an earlier call fires early: not due yet
        }
        QCOMPARE(fixture.spotlight.publications(), 0);
        // The last call came 99 ms before the loop ended, so this brings the wait to 9.999 s. The
        // next millisecond makes exactly ten seconds, which is already due.
        fixture.wait(10s - 99ms - 1ms);
        QCOMPARE(fixture.spotlight.publications(), 0);
        fixture.wait(1ms);
        QCOMPARE(fixture.spotlight.publications(), 1);
        // The hundred calls fetched nothing; the list is read only when a publication runs.
        QCOMPARE(fixture.reads, 1);
        QCOMPARE(namesIn(fixture.index), QStringList({"Alpha", "Beta"}));
        // A finished publication leaves nothing pending, so time alone starts no second one.
        fixture.wait(60s);
        QCOMPARE(fixture.spotlight.publications(), 1);
    }

    void callsAtZeroAndThreeSecondsPublishAtThirteen()
    {
        Fixture fixture;
        fixture.spotlight.schedule();
        fixture.wait(3s);
        fixture.spotlight.schedule();
        // The second call at 3 s moved the due time from 10 s to 13 s, so the clock now stands at
        // the old one and nothing may happen.
        fixture.wait(7s); // ten seconds after the first call
        QVERIFY(fixture.spotlight.isPending());
        QCOMPARE(fixture.spotlight.publications(), 0);
        fixture.wait(3s);
        QCOMPARE(fixture.spotlight.publications(), 1);
        QVERIFY(!fixture.spotlight.isPending());
    }

    void unchangedProjectsWriteNothing()
    {
        Fixture fixture;
        QSignalSpy published(&fixture.spotlight, &ProjectSpotlight::published);
        fixture.spotlight.schedule();
        fixture.wait(10s);
        fixture.spotlight.schedule();
        fixture.wait(10s);
        // The second run did fetch the list, but found no difference: neither the counter nor the
        // signal moves.
        QCOMPARE(fixture.reads, 2);
        QCOMPARE(fixture.spotlight.publications(), 1);
        QCOMPARE(published.size(), 1);
        // Id and name stay the same; a changed verdict alone is enough for a new publication.
        fixture.current[1].verdict = QStringLiteral("Park");
        fixture.spotlight.schedule();
        fixture.wait(10s);
        QCOMPARE(fixture.spotlight.publications(), 2);
        QCOMPARE(fixture.index.item("/p/Beta")->verdict, QStringLiteral("Park"));
    }

    void aProjectThatLeftIsDeleted()
    {
        Fixture fixture;
        fixture.spotlight.schedule();
        fixture.wait(10s);
        // One change of each kind: Alpha leaves, Beta stays, Gamma joins.
        fixture.current = {listed("Beta"), listed("Gamma")};
        fixture.spotlight.schedule();
        fixture.wait(10s);
        QCOMPARE(namesIn(fixture.index), QStringList({"Beta", "Gamma"}));
        QVERIFY(!fixture.index.item("/p/Alpha"));
    }

    void theFirstPublicationClearsWhatWasThere()
    {
        Fixture fixture;
        // Put into the index behind the publication's back, so no comparison with an earlier
        // publication could find it. The first run has to empty the index.
        fixture.index.index({listed("Left over")});
        fixture.spotlight.schedule();
        fixture.wait(10s);
        QCOMPARE(namesIn(fixture.index), QStringList({"Alpha", "Beta"}));
    }
};

TAVRIN_TEST(ProjectSpotlightTest)
#include "ProjectSpotlightTest.moc"
