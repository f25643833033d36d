#pragma once

// What one change does to one row; the wire text is the raw text.

#include "common/EnumText.h"

namespace tavrin::runapp {

enum class GraphSyncOperation { insert, update, remove };

} // namespace tavrin::runapp

namespace tavrin {

template <>
struct EnumText<runapp::GraphSyncOperation> {
    static constexpr std::pair<runapp::GraphSyncOperation, const char*> values[] = {
        {runapp::GraphSyncOperation::insert, "insert"},
        {runapp::GraphSyncOperation::update, "update"},
        {runapp::GraphSyncOperation::remove, "delete"},
    };
};

} // namespace tavrin
