#pragma once

// The cost list as a Qt Test table column, declared once for the area's test files: two
// declarations of one type in a unity batch do not compile.

#include "Tavrin/Projects/CostItem.h"

#include <QMetaType>

#include <vector>

Q_DECLARE_METATYPE(std::vector<tavrin::CostItem>)
