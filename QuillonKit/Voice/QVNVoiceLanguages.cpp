/*
 * Builds the voice view's two choice lists afresh on each call and keeps the last language choice
 * in the defaults. An absent code means automatic detection throughout: it is the first entry's
 * code, what saved() answers when nothing is stored, and what makes setSaved() remove the key.
 */
#include "QuillonKit/Voice/QVNVoiceLanguages.h"

#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/QVNL10n.h"
#include "common/Defaults.h"
#include "common/GuardedWriteError.h"

namespace tavrin::quillon {

std::vector<QVNVoiceLanguages::Language> QVNVoiceLanguages::all()
{
    const auto language = [](const char16_t* code, const char16_t* flag, const char16_t* label) {
        return Language{QString::fromUtf16(code), QString::fromUtf16(flag), QString::fromUtf16(label)};
    };
    // The languages name themselves in their own tongue and are not translated; the first entry
    // alone goes through QVNL10n.
    return {
        Language{std::nullopt, QStringLiteral("🌐"), QVNL10n::text(u"Auto-detect", u"Automatisch")},
        language(u"de", u"🇩🇪", u"Deutsch"),
        language(u"en", u"🇬🇧", u"English"),
        language(u"tr", u"🇹🇷", u"Türkçe"),
        language(u"ru", u"🇷🇺", u"Русский"),
        language(u"es", u"🇪🇸", u"Español"),
        language(u"fr", u"🇫🇷", u"Français"),
        language(u"it", u"🇮🇹", u"Italiano"),
        language(u"pl", u"🇵🇱", u"Polski"),
        language(u"pt", u"🇵🇹", u"Português"),
        language(u"ar", u"🇸🇦", u"العربية"),
        language(u"ja", u"🇯🇵", u"日本語"),
        language(u"zh", u"🇨🇳", u"中文"),
    };
}

std::vector<QVNVoiceLanguages::Kind> QVNVoiceLanguages::preClassifications()
{
    // The wire value is the same in both kit languages while the label changes: "featureRequest"
    // shows as "Feature" or "Wunsch".
    const auto kind = [](const char16_t* wire, const char16_t* english, const char16_t* german) {
        return Kind{QString::fromUtf16(wire), QVNL10n::text(english, german)};
    };
    return {
        kind(u"bug", u"Bug", u"Bug"),
        kind(u"featureRequest", u"Feature", u"Wunsch"),
        kind(u"idea", u"Idea", u"Idee"),
        kind(u"problem", u"Problem", u"Problem"),
        kind(u"changeRequest", u"Change req.", u"Änderung"),
    };
}

std::optional<QString> QVNVoiceLanguages::saved()
{
    const QJsonValue value = Defaults::standard().value(QString::fromUtf16(savedKey));
    // A missing key and a value of another type both read as no choice. A stored string is
    // returned as it is, without a check against all().
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

void QVNVoiceLanguages::setSaved(const std::optional<QString>& code)
{
    // A choice that is not remembered only costs the tester a pick next time.
    Defaults defaults = Defaults::standard();
    try {
        // Failure comes in two forms, a false result and a GuardedWriteError. Both end in a log
        // line, and the caller is not told.
        const bool written = code ? defaults.setValue(QString::fromUtf16(savedKey), *code)
                                  : defaults.remove(QString::fromUtf16(savedKey));
        if (!written)
            qCInfo(lcKitClient) << "the voice language was not remembered";
    } catch (const GuardedWriteError& error) {
        qCInfo(lcKitClient) << "the voice language was not remembered:" << error.what();
    }
}

} // namespace tavrin::quillon
