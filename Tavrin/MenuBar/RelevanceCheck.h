#pragma once

// The two decisions before the morning nudge asks the AI whether a project's idea is still
// relevant: whether to ask at all, and how to read the answer. Pure; safe on any thread.

#include "Tavrin/Records/RelevanceVerdict.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::relevanceCheck {

// A recent verdict (checked under 30 days ago) means no; else yes only for a project last
// scored more than 90 days ago. A never-scored project is not asked about.
bool needsRelevanceCheck(const std::optional<RelevanceVerdict>& verdict, const std::optional<QDateTime>& scoringAt,
                         const QDateTime& now);

struct ParsedVerdict {
    RelevanceVerdict::Status status = RelevanceVerdict::Status::Aging;
    QString reason; // trimmed; empty when the answer gave none
    bool operator==(const ParsedVerdict&) const = default;
};

// The answer's {"status", "reason"} object, found leniently; absent when none decodes.
std::optional<ParsedVerdict> parseRelevanceVerdict(const QString& answer);
// "current" and "obsolete" in any case and with blanks around; every other word is aging.
RelevanceVerdict::Status mapRelevanceStatus(const QString& word);
// An internet date-time: full date, "T", time to the second, zone; absent otherwise.
std::optional<QDateTime> parseInternetDateTime(const QString& text);

} // namespace tavrin::relevanceCheck
