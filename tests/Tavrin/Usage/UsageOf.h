#pragma once

// The usage slice of a test's store, attached on first use as the application attaches it.

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"

namespace tavrin::test {

inline UsageStore& usageOf(WibbeltStore& store)
{
    return store.attachOnce<UsageStore>();
}

// For a store whose slice is attached already.
inline const UsageStore& usageOf(const WibbeltStore& store)
{
    return store.slice<UsageStore>();
}

} // namespace tavrin::test
