/*
 * Offers the automation bridge two awaited actions, a permission scan and a sweep of the running
 * work, and fills snapshot keys from the state they leave behind. An action finds its slice, waits
 * for the slice's own refresh and checks the guarded pointer again before reading results, since
 * the slice can be destroyed during the wait. The key writers start no scan: they read what the
 * hygiene and doorman slices hold at that moment.
 */
#include "Tavrin/Hygiene/HygieneActions.h"

#include "Tavrin/Doorman/DoormanPageTexts.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::HygieneActions {

namespace {

QCoro::Task<ActionResult> freigabenScan(WibbeltStore* store)
{
    QPointer<HygieneStore> hygiene = store->findSlice<HygieneStore>();
    if (!hygiene)
        co_return ActionResult::failed(QStringLiteral("no hygiene"));
    QCoro::Task<> scan = hygiene->scanFreigaben();
    co_await scan;
    if (!hygiene)
        co_return ActionResult::failed(QStringLiteral("the hygiene has gone"));
    // Bound only after the second check, because a reference taken before the wait could point
    // into a destroyed slice. A report that is not there yet counts as 0.
    const HygieneState& state = hygiene->state();
    // No privacy report is read on this desktop yet: its apps count none.
    co_return ActionResult::ok(QStringLiteral("0 apps, %1 agent rules, %2 autostart jobs")
                                   .arg(state.agentRights ? state.agentRights->ruleCount() : 0)
                                   .arg(state.autostart ? qsizetype(state.autostart->jobs.size()) : 0));
}

QCoro::Task<ActionResult> runningRefresh(WibbeltStore* store)
{
    QPointer<DoormanStore> doorman = store->findSlice<DoormanStore>();
    if (!doorman)
        co_return ActionResult::failed(QStringLiteral("no doorman"));
    QCoro::Task<> refresh = doorman->refreshRunning();
    co_await refresh;
    if (!doorman)
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    // Without a sweep result the answer is "0 servers", the same as for a sweep that found none.
    // Simulators and containers are not counted here.
    const qsizetype servers = doorman->state().running ? qsizetype(doorman->state().running->servers.size()) : 0;
    co_return ActionResult::ok(QString::number(servers) + QStringLiteral(" servers"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The lambdas keep the store's address, so the returned map must not be used after the store
    // is gone.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("freigabenScan"), {ActionClass::reads, [reached](auto) { return freigabenScan(reached); }}},
        {QStringLiteral("runningRefresh"), {ActionClass::reads, [reached](auto) { return runningRefresh(reached); }}},
    };
}

// Keeps "not read yet" apart from a real zero: count(true, 0) writes the number 0, count(false, 0)
// writes the absent mark.
QString count(bool present, qint64 value)
{
    return present ? SnapshotText::number(value) : SnapshotText::absent;
}

void writePermissions(QMap<QString, QString>& s, const HygieneState& state)
{
    const std::optional<AgentRights::Report>& rights = state.agentRights;
    s[QStringLiteral("agents.rules")] = count(rights.has_value(), rights ? rights->ruleCount() : 0);
    s[QStringLiteral("agents.wide")] = count(rights.has_value(), rights ? rights->wide() : 0);
    s[QStringLiteral("agents.risky")] = count(rights.has_value(), rights ? rights->risky() : 0);
    s[QStringLiteral("agents.files")] = count(rights.has_value(), rights ? qint64(rights->sources.size()) : 0);
    const std::optional<Autostart::Report>& autostart = state.autostart;
    s[QStringLiteral("autostart.jobs")] = count(autostart.has_value(), autostart ? qint64(autostart->jobs.size()) : 0);
    s[QStringLiteral("autostart.review")] = count(autostart.has_value(), autostart ? autostart->toReview() : 0);
    // Either optional may be empty, the security status or the firewall value inside it, and both
    // cases end as absent. The test below asks whether a value exists, so a firewall known to be
    // off is still written as a truth value.
    const std::optional<bool> firewall = state.security ? state.security->firewall : std::nullopt;
    s[QStringLiteral("security.firewall")] = firewall ? SnapshotText::truth(*firewall) : SnapshotText::absent;
}

// A missing snapshot leaves the three lists empty, so the keys are written as empty strings and
// not as absent.
void writeRunning(QMap<QString, QString>& s, const std::optional<Abraeumer::Snapshot>& running)
{
    QStringList servers;
    QStringList simulators;
    QStringList containers;
    if (running) {
        for (const Abraeumer::Server& server : running->servers)
            servers << server.projectName + u':' + server.name + DoormanPageTexts::portsLabel(server.ports);
        for (const Abraeumer::Simulator& simulator : running->simulators)
            simulators << simulator.name;
        for (const Abraeumer::Container& container : running->containers)
            containers << container.projectName + u':' + container.name;
    }
    s[QStringLiteral("running.servers")] = servers.join(u',');
    s[QStringLiteral("running.simulators")] = simulators.join(u',');
    s[QStringLiteral("running.containers")] = containers.join(u',');
}

// A slice that is not there leaves its keys out of the map altogether.
void writeKeys(QMap<QString, QString>& s, const WibbeltStore& store, const QDateTime&)
{
    if (const auto* hygiene = store.findSlice<HygieneStore>())
        writePermissions(s, hygiene->state());
    if (const auto* doorman = store.findSlice<DoormanStore>())
        writeRunning(s, doorman->state().running);
}

} // namespace

} // namespace tavrin::HygieneActions

namespace tavrin {

const BridgeFeature hygieneActions{&HygieneActions::all, &HygieneActions::writeKeys};

} // namespace tavrin
