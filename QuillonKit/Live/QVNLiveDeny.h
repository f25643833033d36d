#pragma once

// The labels a live action never acts on: account, payment and sign-out phrases, and this
// application's own destructive commands. A text matching any of them refuses the action with
// "safety-block: label matches " and the first matching pattern's source.

#include "QuillonKit/Live/QVNLiveActionError.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace tavrin::quillon::liveDeny {

// The sources in the order they are tried.
const QStringList& patternSources();
// Compiled once, case-insensitive; a source that does not compile is left out.
const QList<QRegularExpression>& denyPatterns();

// The refusal for `text`, or none. An empty text never matches.
std::optional<QVNLiveActionError> refusal(const QString& text);
// Throws the refusal of the first name that has one, names in order.
void checkNames(const QStringList& names);

} // namespace tavrin::quillon::liveDeny
