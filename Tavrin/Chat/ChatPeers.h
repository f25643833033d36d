#pragma once

// What the chat asks of the features it names not, filled by the application's assembly: the
// repositories that exist only on GitHub, and a project's deep analysis run again from a chip.
// Unset, the chat knows no such repository and the chip starts nothing.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QUuid>

#include <functional>
#include <vector>

namespace tavrin {

struct ChatPeers {
    // As the lifecycle knows them now; it may bring its inventory up to date meanwhile.
    std::function<std::vector<GitHubRepo>()> remoteOnlyRepos;
    std::function<void(QUuid project)> analyzeAgain;
};

} // namespace tavrin
