#pragma once

// The token use of one assistant message of a Claude Code transcript.

#include "Tavrin/Usage/Tally.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::ClaudeUsage {

struct Entry {
    QString id; // message id: one message may be written on several lines
    QDateTime at;
    QString model; // as written; "?" when the line names none
    std::optional<QString> cwd;
    Tally tally;
    QString request; // the API request id, empty when the line names none
    bool operator==(const Entry&) const = default;
};

} // namespace tavrin::ClaudeUsage
