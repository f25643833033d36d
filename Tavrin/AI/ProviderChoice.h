#pragma once

// The configuration's AI provider choice read as the kind of back end it means, and what the
// status line says of that back end. Pure; safe on any thread.

#include <QString>

namespace tavrin::providerChoice {

// The kinds of back end a choice builds; every unknown choice means jcode.
enum class Kind { claude, codex, openai, jcodeAcp, jcode };
Kind kindOf(const QString& choice);

// What the status line says of the back end: ready, still being set up (`settled` false), or
// missing, with where the user sets one up.
QString readiness(bool ready, bool settled, const QString& choice);

} // namespace tavrin::providerChoice
