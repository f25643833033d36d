#pragma once

// The stages that look at a project, each stamping its own member of the record's "scan".

#include "Tavrin/Records/ScanStatus.h"
#include "common/EnumText.h"

#include <optional>

namespace tavrin {

enum class ScanTier { Git, Fast, Deep, Capability, Demand };

template <>
struct EnumText<ScanTier> {
    static constexpr std::pair<ScanTier, const char*> values[] = {{ScanTier::Git, "git"},
                                                                  {ScanTier::Fast, "fast"},
                                                                  {ScanTier::Deep, "deep"},
                                                                  {ScanTier::Capability, "capability"},
                                                                  {ScanTier::Demand, "demand"}};
};

// The member of `status` that holds the stamp of `tier`.
inline std::optional<ScanStamp>& stampOf(ScanStatus& status, ScanTier tier)
{
    switch (tier) {
    case ScanTier::Git:
        return status.git;
    case ScanTier::Fast:
        return status.fast;
    case ScanTier::Deep:
        return status.deep;
    case ScanTier::Capability:
        return status.capability;
    case ScanTier::Demand:
        return status.demand;
    }
    return status.git;
}

inline const std::optional<ScanStamp>& stampOf(const ScanStatus& status, ScanTier tier)
{
    return stampOf(const_cast<ScanStatus&>(status), tier);
}

} // namespace tavrin
