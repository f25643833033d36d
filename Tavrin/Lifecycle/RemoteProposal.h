#pragma once

// The steering proposal for a repository that exists only on GitHub.

#include "Tavrin/ReadModel/SteeringProposal.h"

#include <QString>

#include <optional>

namespace tavrin::SteeringEngine {

struct RemoteProposal {
    enum class Verdict { Keep, Archive, Open };

    Verdict verdict = Verdict::Open;
    Confidence confidence = Confidence::Offen;
    QString reason;

    // "Continue", "Archive", "Open".
    static QString label(Verdict verdict);
    bool operator==(const RemoteProposal&) const = default;
};

RemoteProposal proposeRemote(std::optional<qint64> pushedDays, bool isFork);

} // namespace tavrin::SteeringEngine
