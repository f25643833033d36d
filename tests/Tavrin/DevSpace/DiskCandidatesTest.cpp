#include "Tavrin/DevSpace/DiskCandidates.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

FolderCache project(const QString& name, std::optional<PortfolioDecision::Verdict> verdict, bool frozen = false)
{
    FolderCache folder;
    folder.displayName = name;
    folder.path = "/code/" + name;
    WibbeltData data;
    if (frozen)
        data.frozen = true;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        data.decision = decision;
    }
    data.git.staleDays = 10;
    folder.data = data;
    return folder;
}

} // namespace

// Which resting projects the disk watch measures, in which order, and what the offer scan is
// told of a project.
class DiskCandidatesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restingProjectsLargestFirst()
    {
        using V = PortfolioDecision::Verdict;
        const std::vector<FolderCache> projects{project("going", V::Weiter),      project("parked", V::Park),
                                                project("stopped", V::Stopp),     project("merged", V::Merge),
                                                project("cold", V::Weiter, true), project("tiny", V::Stopp),
                                                project("unsized", V::Park),      project("undecided", std::nullopt)};
        const QHash<QString, qint64> sizes{{"/code/going", 900'000'000},  {"/code/parked", 60'000'000},
                                           {"/code/stopped", 60'000'000}, {"/code/merged", 80'000'000},
                                           {"/code/cold", 70'000'000},    {"/code/tiny", 49'999'999}};
        QStringList order;
        for (const DiskCandidates::Candidate& candidate : DiskCandidates::of(projects, sizes))
            order << candidate.name + '=' + candidate.verdict;
        // Equal sizes: stop before park; a project the map did not measure counts 0 but is kept.
        QCOMPARE(order, (QStringList{"merged=Merge", "cold=Frozen", "stopped=Stop", "parked=Park", "unsized=Park"}));
    }

    void theScanLearnsRestAgeAndSize()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const ProjectOffers::ProjectInput parked = DiskCandidates::projectInput(
            project("parked", PortfolioDecision::Verdict::Park), {{"/code/parked", 5}}, now);
        QVERIFY(parked.dormant);
        QCOMPARE(parked.size, std::optional<qint64>(5));
        QCOMPARE(parked.lastWork, std::optional(now.addDays(-10)));
        const ProjectOffers::ProjectInput going = DiskCandidates::projectInput(
            project("going", PortfolioDecision::Verdict::Weiter), {}, now);
        QVERIFY(!going.dormant);
        QCOMPARE(going.size, std::nullopt);
    }
};

TAVRIN_TEST(DiskCandidatesTest)

#include "DiskCandidatesTest.moc"
