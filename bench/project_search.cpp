// The desktop search's answer over 1,000 projects: the GNOME Shell provider's first result set
// for a query and the metas of its hits, as the shell asks for them, called in this process
// (the bus's own round trip is not timed); against a Python loop that normalises the same names
// and keeps the same substring matches, as the search does for each query. The peer times
// itself (best of as many runs), so its start and file read are not counted, as the system's
// index is filled before its timing. Both hit counts are checked to agree.

#include "Tavrin/MenuBar/GnomeSearchProvider.h"
#include "Tavrin/MenuBar/ProjectSearchIndex.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>

using namespace tavrin;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);

const QStringList words{u"Tool"_qs, u"Kit"_qs, u"App"_qs, u"Box"_qs, u"Lens"_qs, u"Relay"_qs, u"Forge"_qs};

std::vector<ProjectEntity> projects()
{
    std::vector<ProjectEntity> made;
    for (int i = 0; i < projectCount; ++i) {
        ProjectEntity entity;
        entity.name = QStringLiteral("%1-%2 %3").arg(words[i % words.size()]).arg(i).arg(words[(i / 7) % words.size()]);
        entity.id = QStringLiteral("/home/dev/code/p%1").arg(i);
        entity.verdict = QStringLiteral("Continue");
        made.push_back(entity);
    }
    return made;
}

QString peerScript(const QString& path, const QString& query, int repeats)
{
    // Lower case, letters and digits only; a name of 4 or more inside the query matches too.
    // Prints the best run's seconds and the hit count.
    return QStringLiteral(
               "python3 -c \"\n"
               "import time\n"
               "n=lambda t:''.join(c for c in t.lower() if c.isalnum())\n"
               "rows=[]\n"
               "for line in open('%1',encoding='utf-8'):\n"
               "  rows.append(tuple(line.rstrip('\\n').split('\\t')))\n"
               "best=None\n"
               "for _ in range(%3):\n"
               "  start=time.perf_counter()\n"
               "  q=n('%2')\n"
               "  ids=[i for i,k in ((i,n(name)) for i,name in rows) if k and (q in k or (len(k)>=4 and k in q))]\n"
               "  took=time.perf_counter()-start\n"
               "  best=took if best is None else min(best,took)\n"
               "print(best,len(ids))\"")
        .arg(path, query)
        .arg(repeats);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(
        QStringLiteral("desktop search: the GNOME provider's result set and metas over %1 projects; "
                       "peer: a Python loop normalising and matching the same names, timed inside it (best of 20)")
            .arg(projectCount));
    const std::vector<ProjectEntity> entities = projects();
    ProjectSearchIndex index;
    index.index(entities);
    GnomeSearchProvider provider(index, {}, {});
    const QString query = QStringLiteral("relay");
    const QString path = bench::scratchDir() + QStringLiteral("/names.tsv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        bench::fail(QStringLiteral("cannot write the names"));
    for (const ProjectEntity& entity : entities)
        file.write((entity.id + u'\t' + entity.name + u'\n').toUtf8());
    file.close();

    const QStringList hits = provider.GetInitialResultSet({query});
    const QStringList peerOutput =
        QString::fromUtf8(bench::shellOutput(peerScript(path, query, bench::sized(20, 1)))).trimmed().split(u' ');
    bool timed = false;
    const double peer = peerOutput.value(0).toDouble(&timed);
    if (!timed || hits.isEmpty() || peerOutput.value(1) != QString::number(hits.size()))
        bench::fail(QStringLiteral("the hit counts differ: %1 against %2").arg(hits.size()).arg(peerOutput.join(u' ')));
    if (provider.GetResultMetas(hits).size() != hits.size())
        bench::fail(QStringLiteral("a hit has no metas"));
    const double system = bench::timeBest(20, [&] { provider.GetResultMetas(provider.GetInitialResultSet({query})); });
    bench::report(QStringLiteral("project search"), system, peer,
                  QStringLiteral("python3 loop normalising and matching, timed inside"),
                  bench::Aim::reference(QStringLiteral("under 20 ms per answer")));
    return 0;
}
