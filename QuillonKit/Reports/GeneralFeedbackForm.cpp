/*
 * Checks the two texts of the feedback form and composes what is filed from them. detailsError
 * measures the very string feedbackText builds, so the limit covers the kind and rating as well as
 * the tester's words. Labels and messages are picked at call time, so a caller that stores them
 * keeps the language they were made in.
 */
#include "QuillonKit/Reports/GeneralFeedbackForm.h"

#include "QuillonKit/Crash/AutomaticReports.h"
#include "QuillonKit/QVNL10n.h"

#include <QLocale>

namespace tavrin::quillon::generalFeedbackForm {

namespace {

std::optional<QString> lengthError(const QString& text, int least, const char16_t* emptyEnglish,
                                   const char16_t* emptyGerman, const char16_t* shortEnglish,
                                   const char16_t* shortGerman)
{
    // Trimming comes first, so white space alone counts as empty and padding cannot help reach the
    // minimum. The minimum itself passes: with 5, "abcd" is refused and "abcde" accepted.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVNL10n::text(emptyEnglish, emptyGerman);
    if (automaticReports::characterCount(trimmed) < least)
        return QVNL10n::text(shortEnglish, shortGerman);
    return std::nullopt;
}

// Groups digits the way the kit language does, whatever the system locale: 1150 becomes "1,150" in
// English and "1.150" in German.
QString number(qint64 value)
{
    return QVNL10n::isGerman() ? QLocale(QLocale::German).toString(value) : QLocale(QLocale::English).toString(value);
}

} // namespace

// Built anew on each call so that the labels follow a language switch; only the wire keys stay the
// same.
std::vector<Kind> kinds()
{
    const auto kind = [](const char16_t* wire, const char16_t* english, const char16_t* german) {
        return Kind{QString::fromUtf16(wire), QVNL10n::text(english, german)};
    };
    return {
        kind(u"general", u"General Feedback", u"Allgemeines Feedback"),
        kind(u"featureRequest", u"Feature Request", u"Funktionswunsch"),
        kind(u"improvement", u"Improvement Suggestion", u"Verbesserungsvorschlag"),
        kind(u"complaint", u"Complaint", u"Beschwerde"),
        kind(u"praise", u"Praise", u"Lob"),
    };
}

QString kindLabel(const QString& wire)
{
    for (const Kind& kind : kinds())
        if (kind.wire == wire)
            return kind.label;
    return wire;
}

std::optional<QString> summaryError(const QString& summary)
{
    return lengthError(summary, 5, u"Please enter a summary", u"Bitte eine Zusammenfassung eingeben",
                       u"Summary must be at least 5 characters", u"Mindestens 5 Zeichen");
}

std::optional<QString> detailsError(const QString& details, const QString& kind, int rating)
{
    if (auto error = lengthError(details, 10, u"Please provide details", u"Bitte Details angeben",
                                 u"Please provide at least 10 characters", u"Mindestens 10 Zeichen"))
        return error;
    // With "general" in English and a one-digit rating, the suffix takes 24 characters: 2 line
    // breaks, 16 for the label, 3 for the separator, 3 for the rating. That leaves 1,076 for the
    // details; the longer German label leaves 1,072. Exactly 1,100 in total passes.
    const qint64 count = automaticReports::characterCount(feedbackText(details, kind, rating));
    if (count <= textLimit)
        return std::nullopt;
    const QString counts = number(count) + u'/' + number(textLimit);
    return QVNL10n::isGerman()
        ? QStringLiteral("Zu lang: %1 Zeichen mit Art und Bewertung — bitte kürzen").arg(counts)
        : QStringLiteral("Too long: %1 characters with kind and rating — please shorten").arg(counts);
}

QString title(const QString& summary)
{
    // Trimmed before the cut, so leading spaces do not use up any of the limit.
    return automaticReports::leading(summary.trimmed(), titleLimit);
}

QString feedbackText(const QString& details, const QString& kind, int rating)
{
    return details.trimmed() + QStringLiteral("\n\n") + kindLabel(kind) + QStringLiteral(" · ")
        + QString::number(rating) + QStringLiteral("/5");
}

QString thanks(const std::optional<QString>& handle, bool queued)
{
    QString text = QVNL10n::text(u"Thanks", u"Danke");
    // An absent and an empty handle read alike, so no comma is left dangling before the dash.
    if (handle && !handle->isEmpty())
        text += QStringLiteral(", ") + *handle;
    if (queued)
        return text
            + QVNL10n::text(u" — saved on this device. It will be sent as soon as you are online again.",
                            u" — ist auf diesem Gerät gespeichert und wird gesendet, sobald du wieder "
                            u"online bist.");
    return text
        + QVNL10n::text(u" — it arrived. You'll hear from us as soon as someone looks at it.",
                        u" — ist angekommen. Du hörst von uns, sobald jemand draufschaut.");
}

} // namespace tavrin::quillon::generalFeedbackForm
