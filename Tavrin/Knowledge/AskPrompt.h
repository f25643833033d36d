#pragma once

// The question to the portfolio as the AI receives it: the matching capabilities, or the
// portfolio brief when none matches, as its context. Pure.

#include "Tavrin/Knowledge/CapabilitySearch.h"
#include "common/StatusText.h"

#include <QString>

#include <vector>

namespace tavrin::askPrompt {

inline const QString noProvider = statusText::failure(QStringLiteral("No AI provider."));
inline const QString failed = statusText::failure(QStringLiteral("The request failed."));

// "- project: capability — detail", one line per hit.
QString contextOf(const std::vector<CapabilityHit>& hits);
QString prompt(const QString& question, const QString& context);

} // namespace tavrin::askPrompt
