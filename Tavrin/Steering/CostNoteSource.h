#pragma once

// Where the steering views read the cost notes: the feature that owns the cost radar fills it
// once (SteeringStore::setCostNotes). Empty parts read as no note, no costs page and no change.

#include "Tavrin/Steering/CostNote.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct CostNoteSource {
    // The note of a project folder; none while the project holds nothing it still pays for.
    std::function<std::optional<CostNote>(const QString& path)> note;
    // Opens the costs page on the project of that folder.
    std::function<void(const QString& path)> show;
    // Calls `changed` after each change of the notes, as long as `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> watch;
};

} // namespace tavrin
