/*
 * Maps phases, quick actions and caught exceptions to English or German text, chosen at each call,
 * with no state of its own. The two failure functions share one order: gatePart(), then
 * statusPart(), then a fixed sentence. Each helper answers absent when the error is not of its
 * kind, which passes control to the next.
 */
#include "QuillonKit/Voice/VoiceRecorderTexts.h"

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKitError.h"
#include "common/SecretMask.h"

namespace tavrin::quillon::voiceRecorderTexts {

namespace {

using Phase = QVNVoiceRecorder::Phase;

// The service's status and a short, masked start of its answer, when it answered with one.
std::optional<QString> statusPart(const std::exception_ptr& error)
{
    // An exception_ptr gives access to its exception only by rethrowing it. It must hold one, as
    // rethrowing a null pointer is undefined. Kit errors of other kinds and foreign exceptions all
    // fall through to the absent answer.
    try {
        std::rethrow_exception(error);
    } catch (const QuillonKitError& kitError) {
        if (kitError.kind() == QuillonKitError::Kind::httpStatus)
            return QString::number(kitError.statusCode()) + u' ' + secretMask::excerpt(kitError.body(), 120);
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> gatePart(const std::exception_ptr& error)
{
    // The refusal is worded by gateErrors, which takes the language as a flag instead of a pair of
    // texts.
    if (const std::optional<QVNGateError> gate = gateErrors::from(error))
        return gateErrors::message(*gate, QVNL10n::isGerman());
    return std::nullopt;
}

} // namespace

QString title(Phase phase)
{
    // There is no default label, so a compiler that checks switches can point at a phase added
    // later. A value outside the enum gets the empty string.
    switch (phase) {
    case Phase::idle:
        return QVNL10n::text(u"Speak the bug", u"Sprich den Bug");
    case Phase::recording:
        return QVNL10n::text(u"Listening…", u"Höre zu …");
    case Phase::processing:
        return QVNL10n::text(u"Analysing…", u"Analysiere …");
    case Phase::error:
        return QVNL10n::text(u"Something went wrong", u"Etwas ging schief");
    }
    return QString();
}

QString message(Phase phase, bool drafting)
{
    switch (phase) {
    case Phase::idle:
        return QVNL10n::text(u"Describe in your own words what's wrong. We fill in title, description, "
                             u"expected/actual and frequency from it.",
                             u"Beschreibe in eigenen Worten, was nicht passt. Wir füllen Titel, Beschreibung, "
                             u"Erwartet/Tatsächlich und Häufigkeit daraus.");
    case Phase::recording:
        return QVNL10n::text(u"Just talk — we transcribe when you tap stop.",
                             u"Sprich frei los — wir transkribieren beim Stopp.");
    case Phase::processing:
        // The one phase in which drafting makes a difference.
        return drafting ? QVNL10n::text(u"The AI looks at the screen and writes a draft. About 3–5 seconds.",
                                        u"Die KI schaut sich den Bildschirm an und schreibt einen Entwurf. Etwa "
                                        u"3–5 Sekunden.")
                        : QVNL10n::text(u"Transcribing and extracting the fields. About 3–5 seconds.",
                                        u"Transkribiere und fülle die Felder. Etwa 3–5 Sekunden.");
    // No fixed text here: the reason for an error is held in QVNVoiceRecorder::errorMessage().
    case Phase::error:
        break;
    }
    return QString();
}

QString quickActionLabel(QVNQuickAction action)
{
    switch (action) {
    case QVNQuickAction::broken:
        return QVNL10n::text(u"Doesn't work", u"Geht nicht");
    case QVNQuickAction::confusing:
        return QVNL10n::text(u"Don't get it", u"Versteh ich nicht");
    case QVNQuickAction::looksBroken:
        return QVNL10n::text(u"Looks broken", u"Sieht kaputt aus");
    case QVNQuickAction::missing:
        return QVNL10n::text(u"Something's missing", u"Fehlt mir");
    }
    return QString();
}

QString quickActionButton(QVNQuickAction action)
{
    // Indexed by the enum value, so the order must follow QVNQuickAction from 0: looksBroken is
    // entry 2. A new action needs an emoji here as well as a case in quickActionLabel().
    static const char16_t* const emoji[] = {u"🚫", u"🤔", u"🧩", u"➕"};
    return QString::fromUtf16(emoji[int(action)]) + u' ' + quickActionLabel(action);
}

QString noRecording()
{
    return QVNL10n::text(u"No recording found.", u"Keine Aufnahme gefunden.");
}

QString kitNotRunning()
{
    return QVNL10n::text(u"QuillonKit is not running.", u"QuillonKit läuft nicht.");
}

QString extractionFailed(const std::exception_ptr& error)
{
    // The gate is asked first, so an error that could be read both ways shows the gate's wording
    // and not a bare status.
    if (auto gate = gatePart(error))
        return *gate;
    if (auto status = statusPart(error))
        return QVNL10n::text(u"Server error: ", u"Server-Fehler: ") + *status;
    // Reached by every error that is neither a gate refusal nor an httpStatus error, whatever its
    // cause.
    return QVNL10n::text(u"The server did not answer in time. Your recording is kept — tap \"Try again\" or fill "
                         u"in the fields manually.",
                         u"Server hat nicht rechtzeitig geantwortet. Deine Aufnahme ist noch da — tippe „Nochmal "
                         u"versuchen“ oder fülle die Felder manuell aus.");
}

QString draftFailed(const std::exception_ptr& error)
{
    if (auto gate = gatePart(error))
        return *gate;
    // The status sits inside parentheses here, so a 503 reads "Could not draft the report (503
    // …)." and the closing one follows the excerpt.
    if (auto status = statusPart(error))
        return QVNL10n::text(u"Could not draft the report (", u"Kein Entwurf möglich (") + *status
            + QStringLiteral(").");
    return QVNL10n::text(u"The server did not answer in time.", u"Der Server hat nicht rechtzeitig geantwortet.");
}

} // namespace tavrin::quillon::voiceRecorderTexts
