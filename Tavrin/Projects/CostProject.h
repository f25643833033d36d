#pragma once

// A retired project that still holds running costs: its service items in the order the trace
// scan found them, then its domains in ascending order. Never without items.

#include "Tavrin/Projects/CostItem.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin {

struct CostProject {
    QUuid id;
    QString name;
    QString path;
    QString state;
    std::vector<CostItem> items;

    bool operator==(const CostProject&) const = default;
};

} // namespace tavrin
