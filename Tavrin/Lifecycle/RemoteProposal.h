#pragma once

// The steering proposal for a repository that exists only on GitHub.

#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/SteeringProposal.h"

#include <QDateTime>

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
// The proposal for the repository when it exists only on GitHub; none for an archived one. An
// archive proposal turns into the user's decision while anything (stars included) is there, or
// while the open work could not be read.
std::optional<RemoteProposal> remoteProposalOf(const GitHubRepo& repo, const QDateTime& now);

} // namespace tavrin::SteeringEngine
