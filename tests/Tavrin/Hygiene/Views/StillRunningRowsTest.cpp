/*
 * Checks the rows, the preselected key, the project name and the stop question that
 * StillRunningRows derives from a snapshot, without a store or a sweep. Cases build a snapshot by
 * hand with snapshotOf, and the row cases pass it through inputsOf, whose lambdas answer for two
 * known folders. For the table-driven row cases runningLines flattens the rows to one string each,
 * so a whole list is compared at once; marks are not part of that text and have their own test.
 */
#include "Tavrin/Hygiene/Views/StillRunningRows.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// One fixed UTC instant serves both as the snapshot's time and as the inputs' now, so relative
// wording such as "last used 2 hours ago" does not depend on the clock of the machine.
const QDateTime runNow = QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());

using Servers = std::vector<Abraeumer::Server>;
using Containers = std::vector<Abraeumer::Container>;
using Simulators = std::vector<Abraeumer::Simulator>;

Abraeumer::Snapshot snapshotOf(Servers servers, Containers containers = {}, Simulators simulators = {})
{
    // The snapshot takes simulators before containers, the reverse of this function's parameters,
    // which are ordered so that the rarer simulators can be left out.
    return {runNow, std::move(servers), std::move(simulators), std::move(containers)};
}

// Known projects: "/code/shop" has an id and continues; "/code/blog" is undecided.
StillRunningRows::Inputs inputsOf(std::optional<Abraeumer::Snapshot> running, QSet<QString> touched = {},
                                  QSet<QString> stopping = {})
{
    // A missing `running` means that no sweep has finished, which is different from a snapshot
    // with nothing in it. With the default sets no project was touched today and no simulator is
    // being shut down.
    return {.running = std::move(running),
            .touchedToday = std::move(touched),
            .stopping = std::move(stopping),
            .projectKey = [](const QString& path) -> std::optional<QString> {
                // Only this folder has an id, so its row routes to the id; a project without one
                // routes to its folder path.
                if (path == u"/code/shop")
                    return u"5A1E0000-0000-0000-0000-000000000001"_qs;
                return std::nullopt;
            },
            .mark = [](const QString& path) -> std::optional<RowMark> {
                // Two kinds of "nothing" are kept apart here: mark(std::nullopt) is the visible
                // mark of an undecided project, while returning std::nullopt means the row has no
                // mark at all.
                if (path == u"/code/shop")
                    return VerdictLook::mark(PortfolioDecision::Verdict::Weiter);
                if (path == u"/code/blog")
                    return VerdictLook::mark(std::nullopt);
                return std::nullopt;
            },
            .steeringLabel = [](const QString& path) -> std::optional<QString> {
                // The label leads the subtitle, as in "Continue · quiet"; without one the subtitle
                // is just "quiet" or "touched today".
                if (path == u"/code/shop")
                    return u"Continue"_qs;
                return std::nullopt;
            },
            .now = runNow};
}

// "# heading", "~ empty", or "title | subtitle [mono] {actions} -> route", the mono's lines
// joined with " / ".
QStringList runningLines(const std::vector<ListRow>& rows)
{
    QStringList shown;
    for (const ListRow& row : rows) {
        // Headings and the empty line are written with their title alone, so a subtitle or route
        // on them would not show up in the comparison.
        if (row.kind == ListRow::Kind::section) {
            shown << u"# "_qs + row.title;
            continue;
        }
        if (row.kind == ListRow::Kind::empty) {
            shown << u"~ "_qs + row.title;
            continue;
        }
        QStringList actions;
        for (const RowAction& action : row.actions)
            actions << action.caption + (action.enabled ? QString() : u" (off)"_qs);
        // Spaces are kept as they come. A server without ports has the mono line "worker " with a
        // trailing space, so joining gives "worker  / docker db" with two spaces before the slash;
        // the expected strings must keep both.
        shown << row.title + u" | "_qs + row.subtitle + u" ["_qs + row.mono.split(u'\n').join(u" / "_qs) + u"] {"_qs
                + actions.join(u", "_qs) + u"} -> "_qs + row.route;
    }
    return shown;
}

} // namespace

// The test table stores its cells through Qt's meta-type system, and this makes Inputs known to
// it. The macro belongs at global scope, hence its place after the anonymous namespace.
Q_DECLARE_METATYPE(StillRunningRows::Inputs)

// What the Still Running list shows of the running work, and the question before the dormant
// projects' work is stopped.
class StillRunningRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Cells are streamed in the order of the columns and must have exactly the column's type,
    // hence QStringList{} and QString() even where nothing is expected. An empty `first` stands
    // for no preselection.
    void rows_data()
    {
        QTest::addColumn<StillRunningRows::Inputs>("inputs");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("first");

        // Without a sweep the list has no row at all; with a sweep that found nothing it has one
        // line saying so. Neither offers a key to select.
        QTest::newRow("no sweep yet: no line, no preselection") << inputsOf(std::nullopt) << QStringList{} << QString();
        QTest::newRow("nothing runs") << inputsOf(snapshotOf({}))
                                      << QStringList{u"~ Nothing is running on the side."_qs} << QString();
        // Work is gathered by project path: three entries give one row, servers before containers,
        // with the ports after each server's name.
        QTest::newRow("two servers and a container in one project")
            << inputsOf(snapshotOf({{1, u"vite"_qs, {3000, 5173}, u"/code/shop"_qs, u"shop"_qs},
                                    {2, u"worker"_qs, {}, u"/code/shop"_qs, u"shop"_qs}},
                                   {{u"c1"_qs, u"db"_qs, u"/code/shop"_qs, u"shop"_qs}}))
            << QStringList{u"shop | Continue · quiet [vite :3000 :5173 / worker  / docker db] {} -> "
                           "5A1E0000-0000-0000-0000-000000000001"_qs}
            << u"5A1E0000-0000-0000-0000-000000000001"_qs;
        // Quiet projects first, by name without regard to case; an unknown folder is its own key.
        QTest::newRow("quiet ones first, then by name")
            << inputsOf(snapshotOf({{1, u"vite"_qs, {5173}, u"/code/beta"_qs, u"beta"_qs},
                                    {2, u"node"_qs, {3000}, u"/code/gamma"_qs, u"gamma"_qs}},
                                   {{u"c1"_qs, u"db"_qs, u"/code/alpha"_qs, u"Alpha"_qs}}),
                        {u"/code/beta"_qs})
            << QStringList{u"Alpha | quiet [docker db] {} -> /code/alpha"_qs,
                           u"gamma | quiet [node :3000] {} -> /code/gamma"_qs,
                           u"beta | touched today [vite :5173] {} -> /code/beta"_qs}
            << u"/code/alpha"_qs;
        // U1 has no last use and reads "booted"; U2 was used 7200 seconds before runNow and reads
        // "2 hours ago". Being in `stopping` disables U1's action. The heading is the first row
        // but has no key, so the preselection is the first simulator.
        QTest::newRow("only simulators, one shutting down")
            << inputsOf(snapshotOf({}, {},
                                   {{u"U1"_qs, u"Pixel"_qs, std::nullopt},
                                    {u"U2"_qs, u"Tablet"_qs, runNow.addSecs(-2 * 3600)}}),
                        {}, {u"U1"_qs})
            << QStringList{u"# Simulators"_qs, u"Simulator Pixel | booted [] {Shutting Down… (off)} -> sim:U1"_qs,
                           u"Simulator Tablet | last used 2 hours ago [] {Shut Down} -> sim:U2"_qs}
            << u"sim:U1"_qs;
        // The name is the first server's, else the first container's.
        QTest::newRow("a container names the project without a server")
            << inputsOf(snapshotOf({{1, u"vite"_qs, {}, u"/code/blog"_qs, u"Blog"_qs}},
                                   {{u"c1"_qs, u"db"_qs, u"/code/blog"_qs, u"blog-db"_qs},
                                    {u"c2"_qs, u"cache"_qs, u"/x/tools"_qs, u"tools"_qs}}))
            << QStringList{u"Blog | quiet [vite  / docker db] {} -> /code/blog"_qs,
                           u"tools | quiet [docker cache] {} -> /x/tools"_qs}
            << u"/code/blog"_qs;
    }

    // firstKey returns an optional; none is turned into an empty string so that it can be compared
    // with the table's column.
    void rows()
    {
        QFETCH(StillRunningRows::Inputs, inputs);
        QFETCH(QStringList, expected);
        QFETCH(QString, first);
        QCOMPARE(runningLines(StillRunningRows::rows(inputs)), expected);
        QCOMPARE(StillRunningRows::firstKey(inputs).value_or(QString()), first);
    }

    void marksFollowTheSteeringRows()
    {
        // All three are quiet, so they are ordered by name alone: shop, blog, other goes in, and
        // blog, other, shop comes out.
        const StillRunningRows::Inputs inputs = inputsOf(snapshotOf({{1, u"a"_qs, {}, u"/code/shop"_qs, u"shop"_qs},
                                                                     {2, u"b"_qs, {}, u"/code/blog"_qs, u"blog"_qs},
                                                                     {3, u"c"_qs, {}, u"/other"_qs, u"other"_qs}}));
        const std::vector<ListRow> rows = StillRunningRows::rows(inputs);
        // A failed QCOMPARE leaves the test function, so the indexing below is reached only with
        // three rows present.
        QCOMPARE(rows.size(), 3u);
        QCOMPARE(rows[0].mark, std::optional(VerdictLook::mark(std::nullopt))); // blog, undecided
        QCOMPARE(rows[1].mark, std::nullopt); // other, on no steering list
        QCOMPARE(rows[2].mark, std::optional(VerdictLook::mark(PortfolioDecision::Verdict::Weiter)));
    }

    // The known name "One" differs from its folder "one" in case, which shows that it comes from
    // the server; "/code/elsewhere" is not in the snapshot and gives its last path segment.
    void projectNameFallsBackToTheFolder()
    {
        const Abraeumer::Snapshot snapshot = snapshotOf({{1, u"vite"_qs, {}, u"/code/one"_qs, u"One"_qs}});
        QCOMPARE(StillRunningRows::projectName(snapshot, u"/code/one"_qs), u"One"_qs);
        QCOMPARE(StillRunningRows::projectName(snapshot, u"/code/elsewhere"_qs), u"elsewhere"_qs);
    }

    void restingDetail_data()
    {
        QTest::addColumn<Servers>("servers");
        QTest::addColumn<Containers>("containers");
        QTest::addColumn<QString>("expected");
        // The closing sentence follows only when there is something to stop; with nothing dormant
        // the whole text is empty.
        const QString closing = u"\n\nProjects you worked on today stay as they are."_qs;
        QTest::newRow("nothing dormant") << Servers{} << Containers{} << QString();
        // The expected lines do not follow the input: vite is given first and comes last, and the
        // container line leads although containers are passed second.
        QTest::newRow("two servers and a container, sorted")
            << Servers{{1, u"vite"_qs, {5173}, u"/c/shop"_qs, u"shop"_qs},
                       {2, u"http.server"_qs, {8000, 8001}, u"/c/shop"_qs, u"shop"_qs}}
            << Containers{{u"c1"_qs, u"db"_qs, u"/c/shop"_qs, u"shop"_qs}}
            << u"shop: 1 Docker containers (stopped, not deleted)\nshop: http.server :8000 :8001\nshop: vite :5173"_qs
                + closing;
        // The path groups, not the name: c1 and c3 share "/c/a" and count as 2 under "Alpha", the
        // name of the first, while "alpha-renamed" appears nowhere.
        QTest::newRow("containers grouped by project, named by the first")
            << Servers{}
            << Containers{{u"c1"_qs, u"db"_qs, u"/c/a"_qs, u"Alpha"_qs},
                          {u"c2"_qs, u"cache"_qs, u"/c/b"_qs, u"Beta"_qs},
                          {u"c3"_qs, u"web"_qs, u"/c/a"_qs, u"alpha-renamed"_qs}}
            << u"Alpha: 2 Docker containers (stopped, not deleted)\nBeta: 1 Docker containers (stopped, not deleted)"_qs
                + closing;
    }

    void restingDetail()
    {
        QFETCH(Servers, servers);
        QFETCH(Containers, containers);
        QFETCH(QString, expected);
        QCOMPARE(StillRunningRows::restingDetail(servers, containers), expected);
    }
};

TAVRIN_TEST(StillRunningRowsTest)

#include "StillRunningRowsTest.moc"
