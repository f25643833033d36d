#pragma once

// A project the cost radar looks at, with the short state it is shown with ("Frozen", "Park",
// "Stop", "Merge" or "quiet for N days").

#include <QString>
#include <QUuid>

namespace tavrin {

struct CostCandidate {
    QUuid id;
    QString name;
    QString path;
    QString state;

    bool operator==(const CostCandidate&) const = default;
};

} // namespace tavrin
