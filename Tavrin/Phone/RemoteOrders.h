#pragma once

// Spoken orders from the phone and the watch: which order a text is, by its first words, and
// which project its remaining words name.

#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Phone/OrderResolution.h"
#include "Tavrin/Phone/ParsedOrder.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::RemoteOrders {

// The order a text begins with, in English or German; nothing when it is none, or when the
// number of project words does not fit the verb.
std::optional<ParsedOrder> parse(const QString& text);
// The candidates the project words name: exact keys (aliases, name, initials) first, then the
// beginning or, from four characters on, any part of a name.
OrderResolution resolve(const QString& words, const std::vector<ZurufRouter::Candidate>& candidates);
// The candidates without those whose path came earlier.
std::vector<ZurufRouter::Candidate> uniqued(const std::vector<ZurufRouter::Candidate>& candidates);
// Button texts: the name, and where names repeat, " · " and the folder above the project's folder.
QStringList labels(const std::vector<ZurufRouter::Candidate>& candidates);

} // namespace tavrin::RemoteOrders
