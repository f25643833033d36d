#pragma once

// The callout types that the data tables of several test files hold, declared once so that
// the files of an area can share a unity batch.

#include "portfolio-library/Callouts/ZurufType.h"

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(std::optional<tavrin::ZurufType>)
