/*
 * Turns the stored choice text into a kind of back end and picks the status line from that kind.
 * One function spells the kinds and the reverse lookup compares against it, so the two directions
 * cannot drift apart.
 */
#include "Tavrin/AI/ProviderChoice.h"

namespace tavrin::providerChoice {

namespace {

QString choiceValue(Kind kind)
{
    switch (kind) {
    case Kind::claude:
        return QStringLiteral("claude");
    case Kind::codex:
        return QStringLiteral("codex");
    case Kind::openai:
        return QStringLiteral("openai");
    case Kind::jcodeAcp:
        return QStringLiteral("jcode-acp");
    case Kind::jcode:
        break;
    }
    return QStringLiteral("jcode");
}

} // namespace

Kind kindOf(const QString& choice)
{
    // Exact, case-sensitive match. jcode is left out because it is the result for everything else,
    // the empty text included.
    for (Kind kind : {Kind::claude, Kind::codex, Kind::openai, Kind::jcodeAcp})
        if (choice == choiceValue(kind))
            return kind;
    return Kind::jcode;
}

QString readiness(bool ready, bool settled, const QString& choice)
{
    const Kind kind = kindOf(choice);
    // Ready wins over `settled`, which only matters while nothing is ready.
    if (ready)
        return kind == Kind::claude ? QStringLiteral("Claude Code ready") : QStringLiteral("AI ready");
    if (!settled)
        return QStringLiteral("Setting up AI");
    if (kind == Kind::openai)
        return QStringLiteral("No AI endpoint set — set one up in Settings → AI Provider");
    return QStringLiteral("No AI agent found — set one up in Settings → AI Provider");
}

} // namespace tavrin::providerChoice
