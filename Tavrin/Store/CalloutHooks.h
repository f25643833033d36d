#pragma once

// What the callout feature adds to the store's callout work: reading a link callout's page for
// its enrichment, keeping the statements the AI drew from it, and what follows a stored
// enrichment (answering a question). Each may be empty.

#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

struct CalloutHooks {
    // The text of the link's page for the AI's question (empty: none).
    std::function<QCoro::Task<QString>(Find find)> linkContent;
    std::function<void(const Find& find, const QStringList& points)> linkPoints;
    // The callout as written after its enrichment.
    std::function<void(const Find& find)> enriched;
};

} // namespace tavrin
