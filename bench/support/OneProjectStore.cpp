/*
 * Sets up a store that knows exactly one project, with a script in the agent's place. The steps
 * build on each other: the agent and search path come first, then the repository, the watched
 * folder, the discovery and the cache refresh.
 */
#include "bench/support/OneProjectStore.h"

#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"

#include <QDir>
#include <QFile>

#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WatchFolders.h"
#include <QCoro/QCoroTask>

namespace tavrin::bench {

namespace {

QString installAgent(const QString& root, const QByteArray& script)
{
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString agent = bin + QStringLiteral("/claude");
    QFile file(agent);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        fail(QStringLiteral("cannot write the stand-in agent"));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Changes the environment of the whole process, and of children that inherit it.
    qputenv("TAVRIN_TOOL_PATH", (bin + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    return agent;
}

} // namespace

// Members initialise in declaration order, so the search path is set before m_store exists, and
// m_ledger outlives the store built on it.
OneProjectStore::OneProjectStore(const QString& root, const QByteArray& agentScript)
    : m_agent(installAgent(root, agentScript)),
      m_ledger(QDir(root).filePath(QStringLiteral("decisions.json"))),
      m_store(m_ledger)
{
    const QString repos = QDir(root).filePath(QStringLiteral("repos"));
    makeRepositories(repos, 1);
    m_store.changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(repos)); });
    QCoro::waitFor(m_store.folders().rediscoverProjects());
    QCoro::waitFor(m_store.cache().refreshCache());
    if (m_store.state().discoveredProjects.size() != 1)
        fail(QStringLiteral("no project"));
    // Kept by value, so project() does not depend on later changes to the store's state.
    m_project = m_store.state().discoveredProjects.front();
}

} // namespace tavrin::bench
