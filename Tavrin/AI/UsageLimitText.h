#pragma once

// The coding agents' own wording for a used-up subscription limit.

#include <QString>

namespace tavrin::UsageLimitText {

// True when the message, compared in lower case, holds one of the known usage-limit phrases.
bool namesUsedUpLimit(const QString& message);

} // namespace tavrin::UsageLimitText
