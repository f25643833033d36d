#pragma once

// Finding a project's steering row by name, and the decision its record holds on disk.

#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/store/StoreFixture.h"

namespace tavrin::test {

inline const SteeringItem& rowNamed(const SteeringStore& steering, const QString& name)
{
    for (const SteeringItem& item : steering.rows().steeringItems())
        if (item.name == name)
            return item;
    qFatal("no row %s", qPrintable(name));
}

// The decision in the project's record on disk; none without a record.
inline std::optional<PortfolioDecision> storedDecision(const SteeringStore& steering, const QString& name)
{
    const auto record = StoreFixture::record(rowNamed(steering, name).path);
    return record ? record->decision : std::nullopt;
}

} // namespace tavrin::test
