#include "Tavrin/Hygiene/HygieneStore.h"

#include "Tavrin/Hygiene/HygieneLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

namespace {

struct Scanned {
    AgentRights::Report agentRights;
    Autostart::Report autostart;
    std::vector<AgentRights::Removal> removals;
    Freigaben::Status security;
};

QString rulesCounted(int count)
{
    return text::counted(count, QStringLiteral("rule"), QStringLiteral("rules"));
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

HygieneStore::HygieneStore(WibbeltStore& store, HygienePeers peers) : m_store(store), m_peers(std::move(peers))
{
}

HygieneStore::~HygieneStore()
{
    m_stop.request_stop();
}

QCoro::Task<> HygieneStore::scanFreigaben()
{
    if (m_state.freigabenScanning) {
        m_scanAgain = true;
        co_return;
    }
    m_state.freigabenScanning = true;
    Q_EMIT permissionsChanged();
    QPointer self(this);
    do {
        m_scanAgain = false;
        std::vector<AgentRights::Project> projects = m_peers.projects ? m_peers.projects()
                                                                      : std::vector<AgentRights::Project>{};
        std::function<Scanned()> scan = [peers = m_peers, projects] {
            std::vector<Autostart::Project> owners;
            for (const AgentRights::Project& p : projects)
                owners.push_back({p.name, p.path, p.dormant});
            return Scanned{AgentRights::scan(peers.home, projects),
                           Autostart::scan(peers.home, peers.autostartFolders, owners, peers.crontab()),
                           AgentRights::removals(peers.backupDir), peers.security()};
        };
        Scanned found = co_await runOnIoPool(std::move(scan));
        if (!self)
            co_return;
        WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                             QStringLiteral("App permissions: agents %1 rules, autostart %2")
                                 .arg(found.agentRights.ruleCount())
                                 .arg(found.autostart.jobs.size()));
        m_state.agentRights = std::move(found.agentRights);
        m_state.autostart = std::move(found.autostart);
        m_state.removals = std::move(found.removals);
        m_state.security = found.security;
    } while (m_scanAgain);
    m_state.freigabenScanning = false;
    Q_EMIT permissionsChanged();
}

QCoro::Task<> HygieneStore::removeAgentRules(AgentRights::Source source, std::set<QString> rules)
{
    const QString project = source.project.value_or(QStringLiteral("Project"));
    std::function<int()> removing = [rules, path = source.path, backups = m_peers.backupDir] {
        return AgentRights::remove(rules, path, backups);
    };
    QPointer self(this);
    std::optional<int> removed;
    QString failure;
    try {
        removed = co_await runOnIoPool(std::move(removing));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (removed) {
        m_store.setStatusMessage(
            PlatformText::shown(project + QStringLiteral(": ") + rulesCounted(*removed)
                                + QStringLiteral(" removed — backup under Application Support/Wibbelt")));
        WibbeltLogger::write(
            lcHygiene(), QtInfoMsg,
            QStringLiteral("Agent permissions: %1 rules removed from %2").arg(*removed).arg(source.path));
    } else {
        m_store.reportFailure(lcHygiene(), project + QStringLiteral(": not changed (") + failure + u')');
    }
    co_await scanFreigaben();
}

QCoro::Task<> HygieneStore::undoAgentRemoval(AgentRights::Removal removal)
{
    std::function<int()> undoing = [removal, backups = m_peers.backupDir] {
        return AgentRights::undo(removal, backups);
    };
    QPointer self(this);
    std::optional<int> restored;
    QString failure;
    try {
        restored = co_await runOnIoPool(std::move(undoing));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (restored)
        m_store.setStatusMessage(removal.project + QStringLiteral(": ") + rulesCounted(*restored)
                                 + QStringLiteral(" restored"));
    else
        m_store.reportFailure(lcHygiene(), removal.project + QStringLiteral(": undo failed (") + failure + u')');
    co_await scanFreigaben();
}

} // namespace tavrin
