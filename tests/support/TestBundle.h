#pragma once

// The program's test bundle for the span of one scope: the bundle in which the automation
// bridge runs its destructive actions.

#include "common/Locations.h"

namespace tavrin::test {

class InTestBundle final {
public:
    InTestBundle()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".rovivotest"));
    }
    ~InTestBundle() { locations::setBundleIdentifier(std::nullopt); }
    InTestBundle(const InTestBundle&) = delete;
    InTestBundle& operator=(const InTestBundle&) = delete;
};

} // namespace tavrin::test
