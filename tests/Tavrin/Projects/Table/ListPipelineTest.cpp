/*
 * Narrows one small portfolio through ListPipeline and compares the names of the rows left over.
 * PipelineScene holds the data, ListFilters says what to narrow by, and run returns the projects
 * after the search, those after the filters, and the final rows, in which GitHub-only repositories
 * carry the prefix "gh:". Most rules sit in one data table, where a row changes few settings from
 * a plain list of local projects. The last three tests look at what that table cannot show: the
 * searched list, duplicate steering rows and the steering items that stay visible.
 */
#include "Tavrin/Projects/ListPipeline.h"
#include "tests/Tavrin/Projects/Table/TableFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

namespace {

// The portfolio every case narrows: five projects in the store's order, two GitHub-only
// repositories, search documents for all but my-app.
struct PipelineScene {
    // Results keep this order, so moving a project changes many expected lists. my-app is the odd
    // one out: it has neither a steering row nor a document.
    std::vector<PriorityProject> projects{
        Project(QStringLiteral("atlas")).folder(QStringLiteral("work")),
        Project(QStringLiteral("my-app")).folder(QStringLiteral("work")),
        Project(QStringLiteral("comet")).folder(QStringLiteral("play")),
        Project(QStringLiteral("retro")).retired(),
        Project(QStringLiteral("dusk")),
    };
    std::vector<SteeringItem> steering{
        steeringFor(QStringLiteral("atlas"), Row(QString(), Verdict::Weiter, Confidence::Klar)),
        steeringFor(QStringLiteral("comet"), Row(QString(), Verdict::Park, Confidence::Wahrscheinlich)),
        steeringFor(QStringLiteral("retro"), Row(QString()).decided(decision(Verdict::Stopp))),
        steeringFor(
            QStringLiteral("dusk"),
            Row(QString(), Verdict::Stopp, Confidence::Offen).reasons({QStringLiteral("No commit for 400 days")})),
    };
    // Holds pointers into steering, so it must be declared after it, and it has to be built again
    // whenever that vector changes.
    QHash<QUuid, const SteeringItem*> byId = ListPipeline::byId(steering);
    // The second repository is archived; it is the one that hideRetired removes.
    std::vector<GitHubRepo> remotes{repo(QStringLiteral("app-shop")), repo(QStringLiteral("zeta"), true)};
    // Keyed by folder path, not by name; aiHits uses the same paths.
    QHash<QString, ProjectSearch::Doc> docs{
        {QStringLiteral("/work/projects/atlas"), doc("atlas vision shop")},
        {QStringLiteral("/work/projects/comet"), doc("comet appstore shop")},
        {QStringLiteral("/work/projects/retro"), doc("retro game")},
        {QStringLiteral("/work/projects/dusk"), doc("dusk")},
    };
    QSet<QString> aiHits;

    // The text goes through the same normalize as the search, so the fixture cannot drift from the
    // form the matching expects.
    static ProjectSearch::Doc doc(const char* text)
    {
        return ProjectSearch::Doc::fromNormalized(ProjectSearch::normalize(QString::fromUtf8(text)));
    }
    // Put together anew on each call, so it sees whatever a test has changed in the scene before.
    ListInputs inputs() const { return {projects, steering, byId, remotes, docs, aiHits, rowsNow()}; }
};

} // namespace

class ListPipelineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("hideRetired");
        QTest::addColumn<int>("steering");
        QTest::addColumn<int>("verdict"); // −1: none
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("aiHits");
        QTest::addColumn<QStringList>("expected");

        // The enums travel through the table as plain ints and are cast back in rows(), which
        // spares registering them as Qt meta types.
        const int none = int(SteeringFilter::None);
        const int local = int(SourceFilter::Local);
        const int all = int(SourceFilter::All);
        const auto l = [](std::initializer_list<const char*> names) {
            QStringList list;
            for (const char* name : names)
                list << QString::fromUtf8(name);
            return list;
        };
        QTest::newRow("no search: store order, retired hidden")
            << ""
            << "" << true << none << -1 << local << QStringList() << l({"atlas", "my-app", "comet", "dusk"});
        QTest::newRow("retired shown when not hidden")
            << ""
            << "" << false << none << -1 << local << QStringList() << l({"atlas", "my-app", "comet", "retro", "dusk"});
        // The name alone must match here, with its hyphen ignored: "myapp" finds "my-app".
        QTest::newRow("squashed word finds a hyphenated name without a document")
            << "myapp"
            << "" << true << none << -1 << local << QStringList() << l({"my-app"});
        // comet's text holds "appstore" and "shop", so a word may match inside a longer one. atlas
        // lacks "app" and my-app lacks "shop". The repository app-shop is left out too, since "app
        // shop" with a space is not in its name.
        QTest::newRow("words joined by AND, each anywhere")
            << "app shop"
            << "" << true << none << -1 << all << QStringList() << l({"comet"});
        // atlas and comet match through their documents, the repository through its name.
        QTest::newRow("GitHub-only rows need the whole text in name or slug")
            << "shop"
            << "" << true << none << -1 << all << QStringList() << l({"atlas", "comet", "gh:app-shop"});
        // For projects, three spaces contain no word and so exclude nothing. Repositories are
        // compared with the text as typed, and no name holds three spaces.
        QTest::newRow("spaces alone keep every project and no repository")
            << "   "
            << "" << true << none << -1 << all << QStringList() << l({"atlas", "my-app", "comet", "dusk"});
        // Neither dusk's name nor its document holds "stop"; its steering row, with the verdict
        // Stopp, brings it in.
        QTest::newRow("steering text is the last chance")
            << "stop"
            << "" << true << none << -1 << local << QStringList() << l({"dusk"});
        QTest::newRow("an AI hit passes whatever the text")
            << "xyz"
            << "" << true << none << -1 << local << l({"comet"}) << l({"comet"});
        // Being named by the AI replaces the text match only; the filters that follow apply as
        // usual.
        QTest::newRow("an AI hit is still dropped by the retired filter")
            << "xyz"
            << "" << true << none << -1 << local << l({"retro"}) << QStringList();
        QTest::newRow("folder filter") << ""
                                       << "play" << true << none << -1 << local << QStringList() << l({"comet"});
        // retro is the one project with a decision. hideRetired is on, yet the slice wins, or a
        // decided project would be missing from the list of decisions.
        QTest::newRow("a retired project shows in a slice that holds it")
            << ""
            << "" << true << int(SteeringFilter::Entschieden) << -1 << local << QStringList() << l({"retro"});
        QTest::newRow("verdict drops projects without a steering row")
            << ""
            << "" << true << none << int(Verdict::Park) << local << QStringList() << l({"comet"});
        // zeta is archived and hideRetired is on, so one repository is left.
        QTest::newRow("GitHub only: archived repositories hidden")
            << ""
            << "" << true << none << -1 << int(SourceFilter::Github) << QStringList() << l({"gh:app-shop"});
        // The same switch brings back both retro and the archived zeta.
        QTest::newRow("all with retired shown: locals then every repository")
            << ""
            << "" << false << none << -1 << all << QStringList()
            << l({"atlas", "my-app", "comet", "retro", "dusk", "gh:app-shop", "gh:zeta"});
        // The source is All, so app-shop would be listed if the slice were not set.
        QTest::newRow("a slice never lists GitHub-only rows")
            << ""
            << "" << true << int(SteeringFilter::Klar) << -1 << all << QStringList() << l({"atlas"});
        // No project meets both filters: comet lies in "play" but is Park, atlas is Weiter but
        // lies in "work". What remains shows that neither filter touches repositories.
        QTest::newRow("the folder and verdict filters leave repositories alone")
            << ""
            << "play" << true << none << int(Verdict::Weiter) << all << QStringList() << l({"gh:app-shop"});
    }

    void rows()
    {
        QFETCH(QString, search);
        QFETCH(QString, folder);
        QFETCH(bool, hideRetired);
        QFETCH(int, steering);
        QFETCH(int, verdict);
        QFETCH(int, source);
        QFETCH(QStringList, aiHits);
        QFETCH(QStringList, expected);

        PipelineScene scene;
        // AI hits are matched by folder path, so the short names of the table are turned into the
        // paths the scene uses.
        for (const QString& name : aiHits)
            scene.aiHits.insert(QStringLiteral("/work/projects/") + name);
        ListFilters filters;
        filters.search = search;
        // An empty cell means no folder filter, as −1 means no verdict filter below.
        filters.folder = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
        filters.hideRetired = hideRetired;
        filters.steering = SteeringFilter(steering);
        filters.verdict = verdict < 0 ? std::nullopt : std::optional<Verdict>(Verdict(verdict));
        filters.source = SourceFilter(source);

        const ListResult result = ListPipeline::run(scene.inputs(), filters);
        QCOMPARE(rowNames(result.rows), expected);
    }

    // The funnel bar gets the searched projects (retired included), the count the filtered ones.
    void searchedKeepsWhatTheFiltersDrop()
    {
        PipelineScene scene;
        ListFilters filters;
        filters.verdict = Verdict::Park;
        const ListResult result = ListPipeline::run(scene.inputs(), filters);
        // The Park filter leaves comet alone, but the searched list still has all five, because it
        // is taken before any filter.
        QCOMPARE(projectNames(result.searched),
                 QStringList({u"atlas"_qs, u"my-app"_qs, u"comet"_qs, u"retro"_qs, u"dusk"_qs}));
        QCOMPARE(projectNames(result.filtered), QStringList({u"comet"_qs}));
    }

    void firstOfTwoSteeringRowsWins()
    {
        PipelineScene scene;
        // Two rows for my-app, Merge in front and Park at the end. Filtering by Merge finds the
        // project only if the first row counts; if the last one did, the list would be empty.
        scene.steering.insert(scene.steering.begin(),
                              steeringFor(QStringLiteral("my-app"), Row(QString(), Verdict::Merge)));
        scene.steering.push_back(steeringFor(QStringLiteral("my-app"), Row(QString(), Verdict::Park)));
        // Needed after the insertions: they can move the vector's elements, and the old map would
        // point at freed memory and know nothing of my-app.
        scene.byId = ListPipeline::byId(scene.steering);
        ListFilters filters;
        filters.verdict = Verdict::Merge;
        QCOMPARE(rowNames(ListPipeline::run(scene.inputs(), filters).rows), QStringList({u"my-app"_qs}));
    }

    void visibleSteeringFollowsTheRowsAndIsEmptyUnderGitHubOnly()
    {
        PipelineScene scene;
        ListFilters filters;
        const ListResult result = ListPipeline::run(scene.inputs(), filters);
        QStringList visible;
        for (const SteeringItem& item : ListPipeline::visibleSteering(result.filtered, scene.inputs(), filters))
            visible << item.name;
        // my-app is in the list but has no steering row, so it adds nothing; retro has a row but
        // does not appear.
        QCOMPARE(visible, QStringList({u"atlas"_qs, u"comet"_qs, u"dusk"_qs}));
        filters.source = SourceFilter::Github;
        // Gets the same filtered projects as before, so the empty result comes from the source
        // filter and not from an empty list.
        QVERIFY(ListPipeline::visibleSteering(result.filtered, scene.inputs(), filters).empty());
    }
};

TAVRIN_TEST(ListPipelineTest)
#include "ListPipelineTest.moc"
