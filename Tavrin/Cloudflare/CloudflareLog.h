#pragma once

// The logging category of the Cloudflare pages and their runs of the helper program:
// "tavrin.cloudflare: …" in the log once WibbeltLogger is Qt's message handler.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcCloudflare)

} // namespace tavrin
