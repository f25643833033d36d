#pragma once

// How the local state stands towards the service's; the wire text is the raw text.

#include "common/EnumText.h"

namespace tavrin::runapp {

enum class GraphSyncStatus { inSync, behind, diverged, ahead, unknown };

} // namespace tavrin::runapp

namespace tavrin {

template <>
struct EnumText<runapp::GraphSyncStatus> {
    static constexpr std::pair<runapp::GraphSyncStatus, const char*> values[] = {
        {runapp::GraphSyncStatus::inSync, "in_sync"},    {runapp::GraphSyncStatus::behind, "behind"},
        {runapp::GraphSyncStatus::diverged, "diverged"}, {runapp::GraphSyncStatus::ahead, "ahead"},
        {runapp::GraphSyncStatus::unknown, "unknown"},
    };
};

} // namespace tavrin
