#pragma once

// One question to the orchestrator and its answer.

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct OrchestratorTurn {
    QUuid id;
    QString question;
    std::optional<QString> answer; // absent while the orchestrator works
    bool failed = false; // the answer is a failure text

    bool operator==(const OrchestratorTurn&) const = default;
};

} // namespace tavrin
