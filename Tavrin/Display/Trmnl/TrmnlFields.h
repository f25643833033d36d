#pragma once

// The 33 merge variables the display's private plugin fills its template from: every key always
// present, each a finished text (empty where nothing is to be shown). The push posts them, the
// settings pane previews them. Pure over the gathered inputs; the moment, the calendar (zone and
// day boundaries) and the locale of the times come in.

#include "Tavrin/Display/AgendaItem.h"
#include "Tavrin/Display/DisplayInputs.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "common/LocalCalendar.h"

#include <QLocale>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::TrmnlFields {

using Fields = QMap<QString, QString>;
using LimitPair = std::pair<std::optional<ClaudeUsage::Limits>, std::optional<ClaudeUsage::Limits>>;

// The keys, in no particular order of meaning.
const QStringList& keys();

// `limits`: Claude's and Codex's, as given (none: the stored ones); `agenda`: none or empty
// means no appointments.
Fields build(const TrmnlPreferences& prefs, const DisplayInputs& inputs, const QDateTime& now,
             const std::optional<LimitPair>& limits, const std::optional<std::vector<AgendaItem>>& agenda,
             const LocalCalendar& calendar, const QLocale& locale = QLocale());

// The steering rows that wait for a decision: due parks first, then open rows, then by name.
std::vector<SteeringItem> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now);

// One agent's usage: "42%" and "5 h · resets <date>", or "—" and "unavailable".
std::pair<QString, QString> limitTexts(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now,
                                       const LocalCalendar& calendar);

} // namespace tavrin::TrmnlFields
