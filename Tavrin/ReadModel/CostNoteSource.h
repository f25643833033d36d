#pragma once

// The cost radar's notes on retired projects as the other features read them: the radar fills
// this part when it starts (ProjectReadModel::fillCostNotes) and clears it when it ends. Empty
// parts read as no note, no costs page and no change.

#include "Tavrin/ReadModel/CostNote.h"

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
