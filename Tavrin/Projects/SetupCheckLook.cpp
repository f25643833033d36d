/*
 * Turns a setup check into the card's texts, with status() as the one place that reads the raw
 * status for heading and spoken label alike.
 */
#include "Tavrin/Projects/SetupCheckLook.h"

namespace tavrin::SetupCheckLook {

namespace {

// Without a text the prefix goes too, so the card never gets a bare "Blocker: " or arrow.
std::optional<QString> prefixed(const QString& prefix, const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return prefix + *text;
}

} // namespace

Status status(const QString& status)
{
    if (status == u"green")
        return {QStringLiteral("starts"), ReportTint::green};
    if (status == u"yellow")
        return {QStringLiteral("starts with hurdles"), ReportTint::orange};
    if (status == u"none")
        return {QStringLiteral("nothing to start"), ReportTint::secondary};
    // Whatever matches none of the three texts above, an empty status included, counts as not
    // starting and shows red.
    return {QStringLiteral("doesn’t start"), ReportTint::red};
}

QString heading(const SetupCheck& check)
{
    return QStringLiteral("Start check · ") + status(check.status).word;
}

std::optional<QString> blockerLine(const SetupCheck& check)
{
    return prefixed(QStringLiteral("Blocker: "), check.firstBlocker);
}

std::optional<QString> fixLine(const SetupCheck& check)
{
    return prefixed(QStringLiteral("→ "), check.fixSuggestion);
}

QString accessibleName(const SetupCheck& check)
{
    return QStringLiteral("Start check ") + status(check.status).word + QStringLiteral(": ") + check.summary;
}

} // namespace tavrin::SetupCheckLook
