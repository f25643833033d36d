#pragma once

// The cost radar's notes on retired projects as the other features read them: the radar provides
// them while its slice lives. Without it there is no note, no costs page and no change.

#include "Tavrin/ReadModel/CostNote.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

class WibbeltStore;

class CostNoteSource {
public:
    // The note of a project folder; none while the project holds nothing it still pays for.
    virtual std::optional<CostNote> costNote(const QString& path) const = 0;
    // Opens the costs page on the project of that folder.
    virtual void showCosts(const QString& path) const = 0;
    // Calls `changed` after each change of the notes, as long as `context` lives.
    virtual void watchCostNotes(QObject* context, std::function<void()> changed) const = 0;

protected:
    CostNoteSource() = default;
    ~CostNoteSource() = default;
    CostNoteSource(const CostNoteSource&) = default;
    CostNoteSource& operator=(const CostNoteSource&) = default;
};

// The same through the store: none and nothing while no radar is attached.
std::optional<CostNote> costNote(const WibbeltStore& store, const QString& path);
void showCosts(const WibbeltStore& store, const QString& path);
void watchCostNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed);

} // namespace tavrin
