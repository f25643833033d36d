#pragma once

// The defaults domain the shared library serves when none is named: the release bundle
// identifier, under which the application keeps its settings and its plainly named files.

#include "common/Locations.h"

#include <QString>

namespace tavrin {

inline QString defaultDomain()
{
    return locations::releaseBundleIdentifier();
}

} // namespace tavrin
