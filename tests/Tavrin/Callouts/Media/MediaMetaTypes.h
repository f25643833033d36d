#pragma once

// The table column types of the media tests, declared once for the area's batches.

#include <QMetaType>
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
