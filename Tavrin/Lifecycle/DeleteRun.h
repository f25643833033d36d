#pragma once

// The facts of one project's delete confirmation, gathered before it opens: whose repository
// it is (the steering row), its slug, its uncommitted and local-only work (the record), what it
// holds outside its folder (cloud, key and Docker traces, scanned on a worker) and, for a fork,
// whether GitHub says it is the user's own (asked on a worker at the same time). One run at a
// time: a second ask while one gathers is refused, as a second click on "Delete…" would be.

#include "Tavrin/Lifecycle/DeletePlan.h"
#include "Tavrin/Lifecycle/DeleteWarning.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <optional>

namespace tavrin {

class WibbeltStore;

struct DeleteRun final {
    QUuid id;
    QString name;
    DeleteWarning warning;
    // The user's own fork, when GitHub said so.
    std::optional<OwnFork> fork;
    std::vector<CloudTrace> traces;

    // The warning's input without the fork check's answer; absent for an unknown project.
    static std::optional<DeleteWarning::Input> input(const WibbeltStore& store, const QUuid& id);
    // The fork check is asked only for a project whose steering row says fork and that has a slug.
    static bool wantsForkCheck(const WibbeltStore& store, const QUuid& id);
    // Absent for an unknown project or while another run gathers. Shows "Checking on GitHub
    // whether SLUG is your fork…" while a fork check runs, else "Checking what NAME holds
    // outside its folder…", and clears it afterwards. `forkCheck` false never asks GitHub.
    static QCoro::Task<std::optional<DeleteRun>> gather(WibbeltStore& store, QUuid id, bool forkCheck = true);
    static bool gathering();

    // What the confirmation promised, with the user's choices in its boxes: the own fork goes
    // only while its box is ticked, volumes only when theirs is.
    DeletePlan plan(bool forkTicked, bool volumesTicked) const;
};

} // namespace tavrin
