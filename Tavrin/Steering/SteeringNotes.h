#pragma once

// The notes other features keep on a project, as the steering's lists and decision block show
// them beside the rows: the cost radar's on a retired project and the goals' open goal, both
// read from the store's read model.

#include "Tavrin/ReadModel/CostNote.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

class WibbeltStore;

class SteeringNotes final {
public:
    explicit SteeringNotes(const WibbeltStore& store) : m_store(store) {}

    // The cost radar's note on a retired project; none without a note or without the radar.
    std::optional<CostNote> costNote(const QString& path) const;
    // The note's hint alone ("at least €21/month", "Cloud services").
    std::optional<QString> costHint(const QString& path) const;
    // Opens the costs page on the project of that folder.
    void showCosts(const QString& path) const;
    // Calls `changed` after each change of the cost notes, as long as `context` lives.
    void watchCostNotes(QObject* context, std::function<void()> changed) const;

    // The project's open goal, as the goals feature fills it into the read model.
    std::optional<QString> goalNote(const QString& path) const;
    // Calls `changed` after each change of the goals, as long as `context` lives.
    void watchGoalNotes(QObject* context, std::function<void()> changed) const;

private:
    const WibbeltStore& m_store;
};

} // namespace tavrin
