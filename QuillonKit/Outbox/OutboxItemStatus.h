#pragma once

#include "common/EnumText.h"

namespace tavrin::quillon {

// The fate of a queued row as its caller sees it; no status at all means it was sent.
enum class OutboxItemStatus { pending, uploading, failed };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::OutboxItemStatus> {
    static constexpr std::pair<tavrin::quillon::OutboxItemStatus, const char*> values[] = {
        {tavrin::quillon::OutboxItemStatus::pending, "pending"},
        {tavrin::quillon::OutboxItemStatus::uploading, "uploading"},
        {tavrin::quillon::OutboxItemStatus::failed, "failed"},
    };
};
