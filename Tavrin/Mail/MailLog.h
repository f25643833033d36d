#pragma once

// The logging category of mail in the application: "tavrin.mail: …" in the log once
// WibbeltLogger is Qt's message handler. Passwords and mail texts never go there.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcMail)

} // namespace tavrin
