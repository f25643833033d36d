#pragma once

// The logging category of the developer space and the disk offers: "tavrin.devspace: …".

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcDevSpace)

} // namespace tavrin
