#include "Tavrin/Leftovers/LeftoversStore.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Hygiene/AgentRuleRemoval.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Leftovers/AttachmentsCleanup.h"
#include "Tavrin/Leftovers/AttachmentsGathering.h"
#include "Tavrin/Leftovers/LeftoversLog.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

LeftoversStore::LeftoversStore(WibbeltStore& store, HygieneStore& hygiene, DevSpaceStore& devSpace, QObject* parent)
    : QObject(parent), m_store(store), m_hygiene(hygiene), m_devSpace(devSpace)
{
}

LeftoversStore::~LeftoversStore()
{
    m_stop.request_stop();
}

std::optional<ProjectAttachments::Package>
LeftoversStore::attachments(const SteeringItem& item, std::vector<CloudTrace> cloud,
                            std::optional<PortfolioDecision::Verdict> verdict) const
{
    AttachmentsGathering::Reports reports;
    const HygieneState& state = m_hygiene.state();
    reports.agentRights = state.agentRights ? &*state.agentRights : nullptr;
    reports.freigaben = state.freigaben ? &*state.freigaben : nullptr;
    reports.autostart = state.autostart ? &*state.autostart : nullptr;
    reports.devSpace = m_devSpace.devSpaceReport() ? &*m_devSpace.devSpaceReport() : nullptr;
    reports.disk = &m_devSpace.diskReport();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    const std::vector<SteeringItem> alone{item};
    return AttachmentsGathering::attachments(item, steering ? steering->steeringItems() : alone, reports,
                                             std::move(cloud), verdict, m_store.now());
}

QCoro::Task<std::vector<CloudTrace>> LeftoversStore::scanCloud(QString path) const
{
    std::function<std::vector<CloudTrace>()> scan = [path] { return CloudTraceScanner::scanFiles(path, true); };
    co_return co_await runOnIoPool(std::move(scan));
}

QCoro::Task<> LeftoversStore::prepareAttachments()
{
    const HygieneState& state = m_hygiene.state();
    if (!state.freigaben || !state.agentRights || !state.autostart) {
        QCoro::Task<> scanning = m_hygiene.scanFreigaben();
        co_await scanning;
    }
}

bool LeftoversStore::advisorAllowed(const QString& path) const
{
    return AttachmentsGathering::advisorAllowed(path, m_store.state().config.watchedFolders);
}

void LeftoversStore::setAdvisor(QUuid folder, bool allowed)
{
    const std::vector<WatchFolder>& folders = m_store.state().config.watchedFolders;
    if (std::ranges::none_of(folders, [&](const WatchFolder& watched) { return watched.id == folder; }))
        return;
    m_store.changeConfig([&](WibbeltConfig& config) {
        for (WatchFolder& watched : config.watchedFolders)
            if (watched.id == folder)
                watched.advisorOff = allowed ? std::nullopt : std::optional(true);
    });
    m_store.saveConfig();
}

QCoro::Task<std::optional<LeftoversStore::Advised>>
LeftoversStore::adviseAttachments(ProjectAttachments::Package package, std::optional<QString> lastCommit)
{
    if (!advisorAllowed(package.path) || claudeLimitTight(m_store))
        co_return std::nullopt;
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return std::nullopt;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    const CleanupAdvisor::Payload sent = CleanupAdvisor::payload(package, lastCommit);
    if (!provider || sent.ids.isEmpty())
        co_return std::nullopt;
    std::function<QString()> ask = [provider, prompt = CleanupAdvisor::prompt(sent.text),
                                    model = ScanStore::fastModel(m_store.state().config),
                                    stop = m_stop.get_token()] { return provider->complete(prompt, model, stop); };
    std::optional<QString> answer;
    try {
        answer = co_await runOnIoPool(std::move(ask));
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcLeftovers(), QtWarningMsg,
                             QStringLiteral("Adviser ") + package.project + QStringLiteral(": ")
                                 + QString::fromUtf8(error.what()));
    }
    if (!self || !answer)
        co_return std::nullopt;
    QHash<QString, CleanupAdvisor::Line> advice = CleanupAdvisor::parse(*answer, sent.ids, package.foreign);
    WibbeltLogger::write(lcLeftovers(), QtInfoMsg,
                         QStringLiteral("Adviser %1: %2 of %3 items answered")
                             .arg(package.project)
                             .arg(advice.size())
                             .arg(sent.ids.size()));
    if (advice.isEmpty())
        co_return std::nullopt;
    co_return Advised{std::move(advice), sent.text};
}

QCoro::Task<> LeftoversStore::cleanAttachments(ProjectAttachments::Package package, QSet<QString> selected)
{
    const AttachmentsCleanup::Plan plan = AttachmentsCleanup::plan(package, selected, m_store.now());
    AttachmentsCleanup::Outcome outcome;
    QPointer self(this);
    const QString backups = m_hygiene.peers().backupDir;
    for (const auto& [file, rules] : plan.rules) {
        std::function<AgentRights::RemovedRules()> remove = [rules = rules, file = file, backups, now = m_store.now()] {
            return AgentRights::remove(rules, file, backups, now);
        };
        try {
            const AgentRights::RemovedRules removed = co_await runOnIoPool(std::move(remove));
            outcome.rulesRemoved += removed.count;
            outcome.otherNames += removed.otherNames;
        } catch (const std::exception& error) {
            outcome.failures << QStringLiteral("rules (") + QString::fromUtf8(error.what()) + u')';
        }
        if (!self)
            co_return;
    }
    const auto revoke = m_hygiene.peers().revoke;
    for (const auto& [app, services] : plan.grants) {
        std::function<QStringList()> revoking = [revoke, app = app, services = services] {
            return revoke(app, services);
        };
        const QStringList left = co_await runOnIoPool(std::move(revoking));
        if (!self)
            co_return;
        outcome.revoked += int(services.size() - left.size());
        if (!left.isEmpty())
            outcome.failures << app.name + QStringLiteral(": ") + QString::number(left.size())
                    + QStringLiteral(" permission(s)");
    }
    if (!plan.removals.empty()) {
        m_devSpace.enqueue(plan.removals);
        outcome.queued = int(plan.removals.size());
    }
    m_store.reportStatus(lcLeftovers(), AttachmentsCleanup::statusLine(package.project, outcome));
    WibbeltLogger::write(lcLeftovers(), QtInfoMsg, AttachmentsCleanup::logLine(package.project, outcome));
    // The pages show the permissions, rules and launch jobs as they are now.
    QCoro::Task<> scanning = m_hygiene.scanFreigaben();
    co_await scanning;
}

} // namespace tavrin
