/*
 * Wires the steering parts together, publishes rows and activity in the read model, and passes
 * requests from the door on to the part that does the work. Only a store that finds no steering
 * rows published provides its own, and it withdraws them on destruction. The git scan is the one
 * job done here: it borrows the store's project selection for the length of the scan.
 */
#include "Tavrin/Steering/SteeringStore.h"

#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace tavrin {

SteeringStore::SteeringStore(WibbeltStore& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_clock([&store] { return store.now(); }),
      m_notes(store),
      m_sources(store),
      m_rows(store, m_clock, m_sources, m_notes),
      m_activity(store, m_clock, m_sources, m_rows),
      m_writes(store),
      m_bulk(store, m_clock, m_writes, m_rows),
      m_decisions(store, m_clock, m_writes, m_bulk)
{
    ProjectReadModel& model = ProjectReadModel::forOwners(store);
    // A further steering store on the same WibbeltStore leaves the published rows and the
    // decisionWritten connection to the first, so its own writes do not reach the read model this
    // way.
    if (!ProjectReadModel::find<SteeringReading>(store)) {
        model.provide<SteeringReading>(&m_rows);
        model.provide<ActivityReading>(&m_activity);
        connect(&m_writes, &DecisionWrites::released, &model, &ProjectReadModel::decisionWritten);
    }
    SteeringDoor& door = store.attachOnce<SteeringDoor>();
    if (!SteeringDoor::requests(store))
        door.open(this);
}

SteeringStore::~SteeringStore()
{
    SteeringDoor::closeOn(m_store, this);
    // Comparing the pointer keeps a store that never published its rows from withdrawing those of
    // another. The members are still alive in this body, so readers lose the pointers before the
    // parts are destroyed.
    if (ProjectReadModel::find<SteeringReading>(m_store) == &m_rows) {
        ProjectReadModel& model = ProjectReadModel::forOwners(m_store);
        model.provide<SteeringReading>(nullptr);
        model.provide<ActivityReading>(nullptr);
    }
}

QCoro::Task<> SteeringStore::refreshClaudeActivity()
{
    return m_sources.refreshClaudeActivity();
}

QCoro::Task<> SteeringStore::decide(QUuid id, PortfolioDecision::Verdict verdict, std::optional<QString> mergeInto,
                                    std::optional<QString> reason, PortfolioDecision::Source source)
{
    return m_decisions.decide(id, verdict, std::move(mergeInto), std::move(reason), source);
}

QCoro::Task<> SteeringStore::choose(SteeringItem item, PortfolioDecision::Verdict verdict,
                                    std::optional<QString> mergeInto)
{
    return m_decisions.choose(std::move(item), verdict, std::move(mergeInto));
}

QCoro::Task<> SteeringStore::acceptProposals(std::vector<SteeringItem> items)
{
    return m_bulk.acceptProposals(std::move(items));
}

bool SteeringStore::undoDecision(QUuid id)
{
    return m_decisions.undoDecision(id);
}

QCoro::Task<> SteeringStore::gitScan(QSet<QUuid> ids)
{
    QPointer self(this);
    ScanStore& scans = m_store.scans();
    // An empty set ends here too, before the selection is touched.
    if (m_store.state().isScanning || scans.scanTaskRunning() || ids.isEmpty())
        co_return;
    // The scan is given no ids; it is steered through the selection, so the user's ticks are set
    // aside until it ends.
    const QSet<QUuid> remembered = m_store.state().selectedProjectIds;
    m_store.set(&StoreState::selectedProjectIds, ids);
    scans.gitScanOnly();
    // Either object may be destroyed during the wait, so both are guarded: the scanner by the loop
    // condition, this store by the check after each resume.
    QPointer<ScanStore> scanner(&scans);
    // The signal only tells of a change, so the state is asked again after each one.
    while (scanner && scanner->scanTaskRunning()) {
        co_await qCoro(scanner.data(), &ScanStore::scanTaskRunningChanged);
        if (!self)
            co_return;
    }
    // Ticks the table dropped meanwhile (the user left it) stay dropped.
    if (m_store.state().selectedProjectIds == ids)
        m_store.set(&StoreState::selectedProjectIds, remembered);
}

} // namespace tavrin
