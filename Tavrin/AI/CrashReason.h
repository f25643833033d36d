#pragma once

// A short reason for an agent run that crashed. An agent's own crash prints a traceback on its
// error output; shown as it is, its first line ("Traceback (most recent call last):") or a
// frame says nothing to the user, so the error line it ends with is taken instead.

#include <QString>

#include <optional>

namespace tavrin {

// "The agent crashed: RuntimeError: socket closed" when `output` holds a Python or Node.js
// traceback; absent otherwise.
std::optional<QString> crashReason(const QString& output);

} // namespace tavrin
