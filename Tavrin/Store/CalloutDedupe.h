#pragma once

// Finding copies of one callout among all callouts: the same captured text (trimmed, exact
// otherwise) is one callout. Of each group one survives — a titled one before an untitled
// one, then the earliest capture, then the first in the list — and what the copies knew
// that the survivor does not (project, answer, closed status) passes to the survivor
// before they are deleted, so that a copy's assignment or answer is not lost with it.

#include "portfolio-library/Callouts/Find.h"

#include <QSet>
#include <QUuid>

#include <vector>

namespace tavrin::calloutDedupe {

struct Outcome {
    std::vector<Find> kept; // in input order, survivors with what they took over
    QSet<QUuid> removeIds;
    // Survivors that took something over: their rows must be written before the copies go.
    QSet<QUuid> mergedIds;
};

Outcome dedupe(const std::vector<Find>& finds);
// The group key: the raw value without surrounding white space, in composed form.
QString key(const Find& find);
QString key(const QString& rawValue);
// `survivor` with what only `copy` holds: its project (with area and who placed it) when the
// survivor has none, its answer when the survivor has none, its closed status when the
// survivor is still open.
Find mergedInto(Find survivor, const Find& copy);

} // namespace tavrin::calloutDedupe
