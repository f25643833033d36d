// The callout lists over 20,000 callouts and 300 projects in twelve PARA areas: the Inbox,
// resources, archive, every area's list and the PARA projects overview rebuilt from the
// store's cached callouts (aim: under 50 ms). The peer: the sqlite3 shell selecting the same
// Inbox, resource and archive rows from the same database file, warm in the page cache (no area
// lists or overview), its start and opening of the file taken off.
// Then one callout's change (a snooze through the store) against a whole reload of the table:
// the change reads its one row again, never the table.

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>

#include <atomic>
#include <cstdio>

namespace {

using namespace tavrin;

const int callouts = tavrin::bench::sized(20000, 1000);
const int projects = tavrin::bench::sized(300, 30);
constexpr int areas = 12;
const int repeats = tavrin::bench::sized(5, 1);
const QDateTime benchNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

QString projectPath(int i)
{
    return QStringLiteral("/home/dev/code/project-%1").arg(i);
}

Find callout(int i)
{
    static const ZurufType types[] = {ZurufType::Idee,  ZurufType::Problem, ZurufType::Frage,   ZurufType::Auftrag,
                                      ZurufType::Notiz, ZurufType::Link,    ZurufType::Gedanke, ZurufType::Merken};
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = benchNow.addSecs(-60 * i);
    find.rawValue = i % 5 == 0 ? QStringLiteral("https://example.org/post/%1").arg(i)
                               : QStringLiteral("Thought number %1 about the release and its tests").arg(i);
    find.kind = Find::detectKind(find.rawValue);
    find.title = QStringLiteral("Callout %1").arg(i);
    if (i % 7 != 0)
        find.type = types[i % 8];
    find.status = i % 4 == 0 ? Find::Status::Archived : (i % 3 == 0 ? Find::Status::New : Find::Status::Reviewed);
    if (i % 3 == 1)
        find.project = projectPath(i % projects);
    else if (i % 11 == 0)
        find.area = QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(10 + i % areas));
    return find;
}

struct Lists {
    size_t inbox = 0;
    size_t resources = 0;
    size_t archived = 0;
    size_t inAreas = 0;
    size_t overview = 0;
};

Lists rebuild(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering)
{
    Lists lists;
    lists.inbox = calloutLists::inbox(finds).size();
    lists.resources = calloutLists::resources(finds).size();
    lists.archived = calloutLists::archived(finds).size();
    for (int a = 0; a < areas; ++a) {
        QSet<QString> paths;
        for (int p = a; p < projects; p += areas)
            paths.insert(projectPath(p));
        const QUuid area(QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(10 + a));
        lists.inAreas += calloutLists::forArea(finds, area, paths).size();
    }
    const ParaProjects rows = calloutLists::paraProjectRows(finds, steering, {}, benchNow);
    lists.overview = rows.withZurufe.size() + rows.recent.size();
    return lists;
}

// Rows of the peer's output: one line per selected callout.
size_t lineCount(const QByteArray& output)
{
    return size_t(output.count('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateHome(bench::scratchDir());
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "Callout lists: Inbox, resources, archive, 12 area lists and the PARA overview over 20,000 callouts and "
        "300 projects, from the cached callouts; the peer selects the Inbox, resource and archive rows with the "
        "sqlite3 shell from the same file. Then one callout's change against a whole reload of the table."));
    const QString path = QDir(bench::scratchDir()).filePath(QStringLiteral("finds.db"));
    auto database = std::make_shared<FindStore>(path);
    for (int i = 0; i < callouts; ++i) {
        if (!database->insert(callout(i)))
            bench::fail(QStringLiteral("insert failed"));
    }
    DecisionLedgerStore ledger(QDir(bench::scratchDir()).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.attachOnce<CalloutStore>().installCallouts(database, [] { return benchNow; });
    auto wholeReads = std::make_shared<std::atomic<int>>(0);
    store.attachOnce<CalloutStore>().actions().setReader([wholeReads](FindStore& finds) {
        ++*wholeReads;
        return finds.all();
    });
    QCoro::waitFor(store.attachOnce<CalloutStore>().actions().loadFinds());
    const std::vector<Find>& finds = store.attachOnce<CalloutStore>().finds();
    if (finds.size() != size_t(callouts))
        bench::fail(QStringLiteral("loaded %1 callouts").arg(finds.size()));
    std::vector<SteeringItem> steering;
    for (int p = 0; p < projects; ++p) {
        SteeringItem row;
        row.path = projectPath(p);
        row.staleDays = p % 30;
        steering.push_back(row);
    }

    Lists lists;
    const double system = bench::timeBest(repeats, [&] { lists = rebuild(finds, steering); });
    // Untyped callouts of kind "text" count as Inbox, of the other kinds as resources.
    const QString open = QStringLiteral("status IN ('new','reviewed')");
    const QString sql =
        QStringLiteral("SELECT id FROM finds WHERE %1 AND project IS NULL AND area IS NULL AND "
                       "((ztype IS NOT NULL AND ztype NOT IN ('link','gedanke','merken','neu')) OR (ztype IS NULL AND "
                       "kind = 'text')) ORDER BY captured_at DESC; "
                       "SELECT id FROM finds WHERE %1 AND ((ztype IN ('link','merken')) OR (ztype IS NULL AND kind <> "
                       "'text')) ORDER BY captured_at DESC; "
                       "SELECT id FROM finds WHERE NOT (%1) ORDER BY captured_at DESC;")
            .arg(open);
    QByteArray output;
    // The system lists from memory in this process: the peer's start (sqlite3 opening the same file
    // for an empty query) is taken off, and its file is in the page cache after a first run.
    const QString peerCommand = QStringLiteral("sqlite3 '%1' \"%2\"").arg(path, sql);
    bench::shellOutput(peerCommand);
    const double peer = bench::timeShellWork(repeats, peerCommand, QStringLiteral("sqlite3 '%1' 'SELECT 1;'").arg(path),
                                             &output);
    if (lineCount(output) != lists.inbox + lists.resources + lists.archived)
        bench::fail(QStringLiteral("peer listed %1 rows, the system %2")
                        .arg(lineCount(output))
                        .arg(lists.inbox + lists.resources + lists.archived));
    std::printf("lists: Inbox %zu, resources %zu, archive %zu, in areas %zu, overview rows %zu\n", lists.inbox,
                lists.resources, lists.archived, lists.inAreas, lists.overview);
    bench::report(QStringLiteral("callout lists (20,000 callouts, 300 projects)"), system, peer,
                  QStringLiteral("sqlite3 selecting the Inbox, resource and archive rows, its start taken off"),
                  bench::Aim::reference(QStringLiteral("system under 0.05 s")));

    const int before = wholeReads->load();
    int change = 0;
    const double oneChange = bench::timeBest(repeats, [&] {
        const QUuid id = finds.at(size_t(100 + change++)).id;
        QCoro::waitFor(store.attachOnce<CalloutStore>().actions().snoozeFind(id));
    });
    if (wholeReads->load() != before)
        bench::fail(QStringLiteral("a change of one callout read the whole table"));
    const double wholeReload = bench::timeBest(
        repeats, [&] { QCoro::waitFor(store.attachOnce<CalloutStore>().actions().loadFinds()); });
    bench::report(QStringLiteral("one callout's change"), oneChange, wholeReload,
                  QStringLiteral("a whole reload of the table"),
                  bench::Aim::ratioAtMost(1, QStringLiteral("no whole read")));
    return 0;
}
