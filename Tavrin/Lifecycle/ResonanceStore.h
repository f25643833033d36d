#pragma once

// Resonance clusters of the portfolio in the store: loaded from resonances.json at launch,
// computed by the AI (or, without one, by word overlap), with the AI's verdicts and merge plans
// per cluster. Failures reach only the log; the pages see the flags and the state. The groups
// and the merge targets their verdicts name it fills into the read model, for the steering.

#include "Tavrin/Lifecycle/ResonanceState.h"
#include "Tavrin/ReadModel/ResonanceReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RecordFile.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>
#include <stop_token>

namespace tavrin {

class ResonanceStore final : public QObject, public ResonanceReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResonanceStore)

public:
    explicit ResonanceStore(WibbeltStore& store, QObject* parent = nullptr);
    ~ResonanceStore() override;

    const ResonanceState& state() const { return m_state; }

    // Restores clusters and verdicts from resonances.json (an unreadable file is copied aside).
    void loadResonanceCache();
    // Computes once until the AI has grouped the projects successfully.
    QCoro::Task<> ensureResonances();
    QCoro::Task<> computeResonances();
    QCoro::Task<> resonanceVerdict(ResonanceCluster cluster);
    void dismissResonance(const QUuid& id);
    // The member whose name the verdict gives as merge target; absent without one.
    std::optional<FolderCache> mergeTarget(const ResonanceCluster& cluster) const;
    // Retires every member but the merge target, dismisses the cluster and computes again.
    QCoro::Task<> retireAllButMergeTarget(ResonanceCluster cluster);
    QCoro::Task<> mergePlan(ResonanceCluster cluster);
    // Marks one member retired (never reactivates one) and computes the groups again.
    QCoro::Task<> retireMember(QUuid id);

    // Set together by the automation navigation: the group to open (the resonance page opens it
    // whenever it changes to a group and clears it on the way back to the list) and that group's
    // position, from which the resonance tool page is built anew.
    const std::optional<QUuid>& resonanceFocus() const { return m_resonanceFocus; }
    std::optional<int> resonanzCluster() const { return m_resonanzCluster; }
    void setResonanceFocus(const std::optional<QUuid>& focus);
    void setResonanzCluster(std::optional<int> index) { m_resonanzCluster = index; }

Q_SIGNALS:
    // The clusters, their verdicts, or whether a computation or a verdict request runs.
    void clustersChanged();
    // The merge plans, or which of them are being asked for.
    void mergePlansChanged();
    // The group to open.
    void focusChanged();

private:
    // The groups as the read model hands them to its readers.
    std::vector<ResonanceGroup> resonanceGroups() const override;
    QHash<QUuid, QString> mergeTargets() const override;
    void watchResonances(QObject* context, std::function<void()> changed) const override;

    std::vector<FolderCache> candidates() const;
    std::optional<FolderCache> cached(const QUuid& id) const;
    // The members' cached rows, in member order (members without one left out).
    std::vector<FolderCache> cachedMembers(const ResonanceCluster& cluster) const;
    QCoro::Task<std::optional<QString>> ask(QString prompt);
    QCoro::Task<> jaccardResonances();
    // Writes the groups and verdicts; a failure is reported ("⚠️ Resonances not saved (…)").
    Result<void> persistResonances();
    void setClusters(std::vector<ResonanceCluster> clusters);

    WibbeltStore& m_store;
    ResonanceState m_state;
    std::optional<QUuid> m_resonanceFocus;
    std::optional<int> m_resonanzCluster;
    std::stop_source m_stop;
    // The unreadable file found at launch is already kept beside it.
    // resonances.json.
    RecordFile m_cacheFile;
};

} // namespace tavrin
