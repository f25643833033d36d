#pragma once

// The body of a retest's verify or reopen: the reason (reopen only) and the per-step verdicts,
// written in ascending step order. No verdict map leaves "step_results" out; an empty one sends [].

#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>

namespace tavrin::quillon {

struct RetestVerdictBody {
    std::optional<QString> reason;
    std::optional<std::map<qint64, bool>> stepVerdicts;

    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
