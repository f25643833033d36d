#include "Tavrin/Steering/SteeringRowSet.h"
#include "Tavrin/ReadModel/VerdictRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

const QDateTime rowSetNow = at("2025-03-01T00:00:00Z");

std::function<void(WibbeltData&)> committedAgo(qint64 staleDays, qint64 commits)
{
    return [=](WibbeltData& d) {
        d.git.lastCommitDate = PortfolioDecision::iso(rowSetNow.addDays(-staleDays));
        d.git.totalCommits = commits;
    };
}

// "copy" would merge into "keep"; "hot1" and "hot2" are clear continues; "old" is neither;
// "widget" and "widget-2" are one family, whose target is the one worked on last.
struct RowSetPortfolio {
    std::vector<FolderCache> folders{folder(QStringLiteral("keep"), committedAgo(100, 30)),
                                     folder(QStringLiteral("copy"), committedAgo(100, 30)),
                                     folder(QStringLiteral("hot1"), committedAgo(1, 30)),
                                     folder(QStringLiteral("hot2"), committedAgo(2, 30)),
                                     folder(QStringLiteral("old"), committedAgo(300, 5)),
                                     folder(QStringLiteral("widget"), committedAgo(150, 10)),
                                     folder(QStringLiteral("widget-2"), committedAgo(200, 10))};
    SteeringInputs inputs;

    explicit RowSetPortfolio(qint64 limit)
    {
        const QUuid cluster = QUuid::createUuid();
        inputs.resonanceClusters.push_back({cluster, {folders[1].id}, ResonanceGroup::Kind::Duplikat});
        inputs.resonanceMergeTargets.insert(cluster, QStringLiteral("keep"));
        inputs.maxActiveProjects = limit;
    }
    FolderCache& named(const QString& name)
    {
        const auto found = std::find_if(folders.begin(), folders.end(),
                                        [&](const FolderCache& row) { return row.displayName == name; });
        if (found == folders.end())
            qFatal("the portfolio has no row named %s", qPrintable(name));
        return *found;
    }
};

enum class Edit { Park, Continue, Rename, NewCommit };

void apply(Edit edit, FolderCache& row)
{
    switch (edit) {
    case Edit::Park:
        row.data->decision = decision(Verdict::Park);
        break;
    case Edit::Continue:
        row.data->decision = decision(Verdict::Weiter);
        break;
    case Edit::Rename:
        row.displayName += QStringLiteral("-renamed");
        break;
    case Edit::NewCommit:
        committedAgo(0, *row.data->git.totalCommits + 1)(*row.data);
        break;
    }
}

// Rows for runs of edits: two name families, a resonance cluster merging into a row that edits
// may stop, favourites, and more clear continues than any small limit.
std::vector<FolderCache> mixedPortfolio()
{
    std::vector<FolderCache> folders;
    for (int i = 0; i < 36; ++i) {
        const QString name = i % 3 == 0 ? QStringLiteral("widget-%1").arg(i)
            : i % 3 == 1                ? QStringLiteral("toolbox-v%1").arg(i)
                                        : QStringLiteral("plain%1x").arg(QChar(u'a' + i));
        folders.push_back(folder(name, committedAgo(i % 4 == 0 ? i : 20 * i, 5 + i)));
        if (i % 7 == 0)
            folders.back().data->favorite = 5;
    }
    return folders;
}

// One edit of a row's record, as a scan or a decision leaves it; the name stays.
void editAtRandom(FolderCache& row, QRandomGenerator& random)
{
    WibbeltData& data = *row.data;
    switch (random.bounded(6)) {
    case 0:
        data.decision = decision(std::array{Verdict::Weiter, Verdict::Park, Verdict::Stopp}[random.bounded(3)]);
        break;
    case 1:
        data.decision.reset();
        break;
    case 2:
        committedAgo(random.bounded(400), random.bounded(1, 80))(data);
        break;
    case 3:
        data.favorite = data.favorite ? std::nullopt : std::optional<qint64>(5);
        break;
    case 4:
        data.git.totalCommits = random.bounded(1, 80);
        break;
    default:
        committedAgo(0, *data.git.totalCommits + 1)(data);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class SteeringRowSetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Redoing the replaced row gives the rows a full build gives, and names exactly the rows
    // that differ: the row itself and any the passes over the whole list changed with it.
    void aReplacedRowIsRedoneAsAFullBuildWouldDoIt_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("redone");
        QTest::addColumn<QStringList>("changed");

        QTest::newRow("a plain row parked") << "old" << Edit::Park << qint64(7) << true << QStringList{"old"};
        QTest::newRow("the capped clear continue parked")
            << "hot2" << Edit::Park << qint64(1) << true << QStringList{"hot2"};
        QTest::newRow("the merge target continued keeps the merge")
            << "keep" << Edit::Continue << qint64(7) << true << QStringList{"keep", "copy"};
        QTest::newRow("a clear continue parked makes room for the next")
            << "hot1" << Edit::Park << qint64(1) << true << QStringList{"hot1", "hot2"};
        QTest::newRow("no room before nor after") << "hot1" << Edit::Park << qint64(0) << true << QStringList{"hot1"};
        QTest::newRow("a continue decided takes the room left")
            << "hot1" << Edit::Continue << qint64(1) << true << QStringList{"hot1"};
        QTest::newRow("a continue decided takes room that was free")
            << "old" << Edit::Continue << qint64(2) << true << QStringList{"hot2", "old"};
        QTest::newRow("a rename reaches the name tables")
            << "old" << Edit::Rename << qint64(7) << false << QStringList{};
        QTest::newRow("a new commit outside any family")
            << "hot1" << Edit::NewCommit << qint64(7) << true << QStringList{"hot1"};
        QTest::newRow("a new commit moves the family's target")
            << "widget-2" << Edit::NewCommit << qint64(7) << true << QStringList{"widget", "widget-2"};
    }
    void aReplacedRowIsRedoneAsAFullBuildWouldDoIt()
    {
        QFETCH(QString, row);
        QFETCH(Edit, edit);
        QFETCH(qint64, limit);
        QFETCH(bool, redone);
        QFETCH(QStringList, changed);

        RowSetPortfolio p(limit);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        const std::vector<SteeringItem> before = rows.items();
        const QUuid id = p.named(row).id; // before the edit, which may rename the row
        apply(edit, p.named(row));
        const SteeringRowSet fresh(p.folders, p.inputs, rowSetNow);
        QVERIFY(before != fresh.items());

        const auto positions = rows.update(p.folders, {id});
        QCOMPARE(positions.has_value(), redone);
        if (!redone)
            return;
        QCOMPARE(rows.items(), fresh.items());
        for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden})
            QCOMPARE(rows.counts().count(list, rowSetNow),
                     std::optional(VerdictRows::verdictCount(fresh.items(), list, rowSetNow)));
        QStringList differing;
        for (size_t at : *positions)
            differing << rows.items()[at].name;
        QCOMPARE(differing, changed);
    }

    // Runs of updates of a few rows each: after every one the rows are those a full build gives,
    // and the positions named are exactly those of the rows that differ from before.
    void runsOfEditsMatchAFullBuild_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("no room") << qint64(0) << 11u;
        QTest::newRow("a small limit") << qint64(3) << 12u;
        QTest::newRow("the default limit") << qint64(7) << 13u;
        QTest::newRow("the default limit, other edits") << qint64(7) << 14u;
        QTest::newRow("room for every row") << qint64(100) << 15u;
    }
    void runsOfEditsMatchAFullBuild()
    {
        QFETCH(qint64, limit);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        std::vector<FolderCache> folders = mixedPortfolio();
        SteeringInputs inputs;
        inputs.maxActiveProjects = limit;
        const QUuid cluster = QUuid::createUuid();
        inputs.resonanceClusters.push_back(
            {cluster, {folders[2].id, folders[5].id, folders[8].id}, ResonanceGroup::Kind::Duplikat});
        inputs.resonanceMergeTargets.insert(cluster, folders[4].displayName);
        SteeringRowSet rows(folders, inputs, rowSetNow);
        for (int step = 0; step < 150; ++step) {
            QSet<QUuid> ids;
            const int edited = random.bounded(1, 4);
            for (int k = 0; k < edited; ++k) {
                FolderCache& row = folders[random.bounded(int(folders.size()))];
                editAtRandom(row, random);
                ids.insert(row.id);
            }
            const std::vector<SteeringItem> before = rows.items();
            const SteeringRowSet fresh(folders, inputs, rowSetNow);
            const auto positions = rows.update(folders, ids);
            QVERIFY2(positions, qPrintable(QStringLiteral("step %1").arg(step)));
            QCOMPARE(rows.items(), fresh.items());
            std::vector<size_t> differing;
            for (size_t at = 0; at < before.size(); ++at)
                if (before[at] != fresh.items()[at])
                    differing.push_back(at);
            QCOMPARE(*positions, differing);
            for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden})
                QCOMPARE(rows.counts().count(list, rowSetNow),
                         std::optional(VerdictRows::verdictCount(fresh.items(), list, rowSetNow)));
        }
    }

    void rowsThatAreNotThereCannotBeRedone()
    {
        RowSetPortfolio p(7);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        QCOMPARE(rows.update(p.folders, {QUuid::createUuid()}), std::nullopt);
        p.folders.pop_back();
        SteeringRowSet shorter(RowSetPortfolio(7).folders, p.inputs, rowSetNow);
        QCOMPARE(shorter.update(p.folders, {p.folders.front().id}), std::nullopt);
    }

    void anUnchangedRowChangesNothing()
    {
        RowSetPortfolio p(1);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        const std::vector<SteeringItem> before = rows.items();
        QCOMPARE(rows.update(p.folders, {p.named(QStringLiteral("hot2")).id}), std::vector<size_t>());
        QCOMPARE(rows.items(), before);
    }
};

TAVRIN_TEST(SteeringRowSetTest)
#include "SteeringRowSetTest.moc"
