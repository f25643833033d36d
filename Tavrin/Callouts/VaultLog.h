#pragma once

// The logging category of the notes vault: qCInfo(lcVault) reaches the log as
// "tavrin.vault: …" once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcVault)

} // namespace tavrin
