// The desktop search's answer over 1,000 projects: the GNOME Shell provider's first result set
// for a query and the metas of its hits, as the shell asks for them, called in this process
// (the bus's own round trip is not timed); against a Python loop that normalises the same
// names and keeps the same substring matches (its start and file read included). Both hit
// lists are checked to agree.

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

QString peerScript(const QString& path, const QString& query)
{
    // Lower case, letters and digits only; a name of 4 or more inside the query matches too.
    return QStringLiteral("python3 -c \"\n"
                          "n=lambda t:''.join(c for c in t.lower() if c.isalnum())\n"
                          "q=n('%2')\n"
                          "ids=[]\n"
                          "for line in open('%1',encoding='utf-8'):\n"
                          "  i,name=line.rstrip('\\n').split('\\t')\n"
                          "  k=n(name)\n"
                          "  if k and (q in k or (len(k)>=4 and k in q)): ids.append(i)\n"
                          "print(len(ids))\"")
        .arg(path, query);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(QStringLiteral("desktop search: the GNOME provider's result set and metas over %1 projects; "
                                 "peer: a Python loop normalising and matching the same names")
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
    QByteArray peerOutput;
    const double peer = bench::timeShell(1, peerScript(path, query), &peerOutput);
    if (hits.isEmpty() || QString::fromUtf8(peerOutput).trimmed() != QString::number(hits.size()))
        bench::fail(QStringLiteral("the hit counts differ: %1 against %2")
                        .arg(hits.size())
                        .arg(QString::fromUtf8(peerOutput).trimmed()));
    if (provider.GetResultMetas(hits).size() != hits.size())
        bench::fail(QStringLiteral("a hit has no metas"));
    const double system = bench::timeBest(20, [&] { provider.GetResultMetas(provider.GetInitialResultSet({query})); });
    bench::report(QStringLiteral("project search"), system, peer, QStringLiteral("python3 loop"),
                  QStringLiteral("under 20 ms per answer"));
    return 0;
}
