#pragma once

// Finding copies of one callout among all callouts: the same captured text (trimmed, exact
// otherwise) is one callout. Of each group one survives — a titled one before an untitled
// one, then the earliest capture, then the first in the list — and every field the copies
// have and the survivor lacks (project, type, title, clean text, answer, closed status …)
// passes to the survivor before they are deleted, so that nothing a copy knew is lost with it.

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
// survivor has neither, each other field the survivor lacks (type, title, text, summary, use,
// answer, place, photo, taker, review date, embedding, related projects), and its closed
// status when the survivor is still open.
Find mergedInto(Find survivor, const Find& copy);

} // namespace tavrin::calloutDedupe
