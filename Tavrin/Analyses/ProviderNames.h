#pragma once

// How the configured AI back end is named: the command-line tool behind it and the name the
// user reads. Derived afresh from the configuration's choice on every call.

#include <QString>

namespace tavrin::ProviderNames {

// "codex", "jcode" (also for "jcode-acp"), else "claude".
QString toolName(const QString& aiProvider);
// "Claude", "Codex", "your AI endpoint", else "jcode".
QString displayName(const QString& aiProvider);

} // namespace tavrin::ProviderNames
