// The search index's publication under a burst of changes: 100 schedule() calls within 10 s
// on a clock the benchmark moves, then the wait; it must publish exactly once, and a second
// burst over unchanged projects not at all. Against a publisher without the debounce and the
// comparison, which writes the index at every call. Both indexes are checked to agree.

#include "Tavrin/MenuBar/ProjectSearchIndex.h"
#include "Tavrin/MenuBar/ProjectSpotlight.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QLoggingCategory>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);
const int calls = tavrin::bench::sized(100, 5);

std::vector<ProjectEntity> projects()
{
    std::vector<ProjectEntity> made;
    for (int i = 0; i < projectCount; ++i) {
        ProjectEntity entity;
        entity.name = QStringLiteral("Project %1").arg(i);
        entity.id = QStringLiteral("/home/dev/code/p%1").arg(i);
        entity.verdict = i % 3 ? QStringLiteral("Continue") : QStringLiteral("Park");
        entity.reason = QStringLiteral("Reason %1").arg(i);
        made.push_back(entity);
    }
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Each publication logs a line; the figures stand alone.
    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.menubar.desktop.info=false"));
    bench::header(QStringLiteral("search publication: %1 schedule() calls within 10 s over %2 projects, twice; "
                                 "peer: a publisher that writes the index at every call")
                      .arg(calls)
                      .arg(projectCount));
    const std::vector<ProjectEntity> entities = projects();
    qint64 publications = 0;
    ProjectSearchIndex ours;
    const double system = bench::timeBest(5, [&] {
        ProjectSearchIndex index;
        std::chrono::steady_clock::time_point at{};
        ProjectSpotlight spotlight(index, [&entities] { return entities; });
        spotlight.setClock([&at] { return at; });
        for (int burst = 0; burst < 2; ++burst) {
            for (int i = 0; i < calls; ++i) {
                spotlight.schedule();
                at += 99ms;
                spotlight.runIfDue();
            }
            at += 10s;
            spotlight.runIfDue();
        }
        publications = spotlight.publications();
        ours.removeAll();
        ours.index(index.items());
    });
    if (publications != 1)
        bench::fail(QStringLiteral("%1 publications instead of one").arg(publications));
    ProjectSearchIndex theirs;
    const double peer = bench::timeBest(5, [&] {
        theirs.removeAll();
        for (int i = 0; i < 2 * calls; ++i)
            theirs.index(entities);
    });
    if (theirs.items() != ours.items())
        bench::fail(QStringLiteral("the indexes differ"));
    bench::report(QStringLiteral("search publication"), system, peer, QStringLiteral("publish at every call"),
                  bench::Aim::reference(QStringLiteral("one publication per burst, none when nothing changed")));
    return 0;
}
