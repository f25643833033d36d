#pragma once

// The logging category of the disk map, the storage advice and the disk watch: "tavrin.disk".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcDisk)

} // namespace tavrin
