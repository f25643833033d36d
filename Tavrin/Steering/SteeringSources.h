#pragma once

// Where the steering rows' inputs besides the project cache come from: the GitHub inventory and
// the resonance clusters, read from the read model's parts that the lifecycle fills (whether it
// filled them before the steering started or after) and read again at each change they tell of,
// and the agent session activity the steering reads itself. Each change of them moves the
// generation on and says changed().

#include "Tavrin/Steering/SteeringInputs.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <stop_token>

namespace tavrin {

class WibbeltStore;

class SteeringSources final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringSources)

public:
    explicit SteeringSources(WibbeltStore& store, QObject* parent = nullptr);
    ~SteeringSources() override;

    const SteeringInputs& inputs() const { return m_inputs; }
    // Moves on with every change of the inputs.
    qint64 generation() const { return m_generation; }

    // Each write that changes an input says changed(). The parts of the read model write them
    // at each of their changes; a benchmark or a test may write them itself.
    void setGitHubInventory(std::vector<InventoryRepo> repos);
    void setResonances(std::vector<ResonanceGroup> clusters, QHash<QUuid, QString> mergeTargets);

    // Agent session activity. A newer read supersedes one still running.
    void setActivityRoot(const QString& root) { m_activityRoot = root; }
    QCoro::Task<> refreshClaudeActivity();

Q_SIGNALS:
    void changed();

private:
    // Reads the part now and again after each of its changes, once the lifecycle has filled it.
    void followInventory();
    void followResonances();
    void inputsChanged();
    QCoro::Task<> startActivityRead();

    WibbeltStore& m_store;
    SteeringInputs m_inputs;
    qint64 m_generation = 0;
    QString m_activityRoot;
    quint64 m_activityRun = 0;
    std::stop_source m_activityStop;
};

} // namespace tavrin
