#pragma once

// What the prompt pages read of the prompt library: the listings of the last reload and the
// state of each prompt's links, so that no page touches the disk.

#include "Tavrin/Analyses/PromptLibrary.h"

#include <QHash>
#include <QList>

namespace tavrin {

struct PromptLinks {
    PromptLibrary::LinkState claude = PromptLibrary::LinkState::absent;
    PromptLibrary::LinkState codex = PromptLibrary::LinkState::absent;
    bool operator==(const PromptLinks&) const = default;
};

struct PromptLibraryState {
    PromptLibrary promptLibrary;
    QList<PromptLibrary::Prompt> prompts; // by name
    QList<PromptLibrary::Command> claudeCommands; // by file name
    QHash<QString, PromptLinks> links; // of every listed prompt, by name
};

} // namespace tavrin
