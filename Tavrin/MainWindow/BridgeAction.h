#pragma once

// An action of the automation bridge as the feature that owns it registers it: what it may do
// to the user's data (its class) and how it runs. The bridge runs an action that changes stored
// data or destroys something only in the test bundle; everything else runs in any build.

#include "HarniskRunApp/Bridge/ActionResult.h"
#include "common/EnumText.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <functional>
#include <map>

class QDateTime;

namespace tavrin {

class WibbeltStore;

enum class ActionClass {
    // Reads, or refreshes what the program derives itself (scans, analyses, caches, a page
    // shown); nothing the user decided or wrote changes.
    reads,
    // Writes what the user decides or keeps: decisions, goals, to-dos, callouts, settings.
    changesData,
    // Removes, moves or sends something that cannot be taken back from inside the program.
    destructive,
};

template <>
struct EnumText<ActionClass> {
    static constexpr std::pair<ActionClass, const char*> values[] = {
        {ActionClass::reads, "reads"},
        {ActionClass::changesData, "changesData"},
        {ActionClass::destructive, "destructive"},
    };
};

struct BridgeAction {
    using Parameters = QMap<QString, QString>;
    using Run = std::function<QCoro::Task<ActionResult>(Parameters)>;
    using RunNow = std::function<ActionResult(const Parameters&)>;

    ActionClass actionClass = ActionClass::reads;
    Run run;
    // The answer outside the test bundle when the action words it its own way; empty: the
    // name followed by " runs only in the rovivotest bundle".
    QString refusal = {};

    // An action whose answer is ready when it returns.
    static BridgeAction now(ActionClass actionClass, RunNow run, QString refusal = {});
    // Whether it runs only in the test bundle.
    bool guarded() const { return actionClass != ActionClass::reads; }
};

// What a feature adds to the automation bridge, in the one shape every feature declares it
// (Tavrin/Orchestrator/OrchestratorBridge.h: `extern const BridgeFeature orchestratorBridge;`):
// its actions by name, each with its class, and the keys it writes into the snapshot read at
// `now`. Its registration hands it to BridgeRegistry::add. Either part may be absent.
struct BridgeFeature {
    using Snapshot = QMap<QString, QString>;

    std::map<QString, BridgeAction> (*actions)(WibbeltStore& store) = nullptr;
    void (*writeKeys)(Snapshot& snapshot, const WibbeltStore& store, const QDateTime& now) = nullptr;
};

} // namespace tavrin
