/*
 * Decides whether a label may be acted on by searching it with an ordered list of regular
 * expressions. The sources are joined once, compiled once, and then shared by every later check.
 * One function returns the refusal for a single text, and another throws the first refusal found
 * in a list of names.
 */
#include "QuillonKit/Live/QVNLiveDeny.h"

#include "common/DestructiveCommands.h"

namespace tavrin::quillon::liveDeny {

const QStringList& patternSources()
{
    static const QStringList sources = [] {
        // These come before the application's own patterns, so when both match, the refusal quotes
        // one of these.
        QStringList kits{
            QStringLiteral(R"(\bdelete\s+(account|profile|user|workspace)\b)"),
            QStringLiteral(R"(\b(cancel|stop)\s+(subscription|plan|membership)\b)"),
            QStringLiteral(R"(\bprocess\s+payment\b)"),
            QStringLiteral(R"(\b(pay|charge|withdraw|transfer)\s+now\b)"),
            QStringLiteral(R"(\bsign\s*out\b)"),
            QStringLiteral(R"(\blog\s*out\b)"),
            QStringLiteral(R"(\b(löschen|kündigen|abmelden)\b)"),
        };
        // Then this application's own commands that remove or change what the user keeps (where
        // the captions they match stand: common/DestructiveCommands.cpp).
        return kits + destructiveCommands::patternSources();
    }();
    return sources;
}

const QList<QRegularExpression>& denyPatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> compiled;
        for (const QString& source : patternSources()) {
            // Unicode word boundaries, so that "löschen" is a word of its own.
            QRegularExpression pattern(
                source, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
            // Matching with an invalid expression finds nothing, so such a source is dropped here
            // and blocks no label.
            if (pattern.isValid())
                compiled.append(pattern);
        }
        return compiled;
    }();
    return patterns;
}

std::optional<QVNLiveActionError> refusal(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QRegularExpression& pattern : denyPatterns()) {
        // The match may lie anywhere in the text: "Please Sign out" hits \bsign\s*out\b, and the
        // refusal ends with that source. "Signing out" does not hit it, because "ing" stands
        // between the two words.
        if (pattern.match(text).hasMatch())
            return QVNLiveActionError(QStringLiteral("safety-block: label matches ") + pattern.pattern());
    }
    return std::nullopt;
}

void checkNames(const QStringList& names)
{
    for (const QString& name : names) {
        if (auto refused = refusal(name))
            throw *refused;
    }
}

} // namespace tavrin::quillon::liveDeny
