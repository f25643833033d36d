/*
 * Picks the wording on each call, German when QVNL10n says so and English otherwise; a caller that
 * keeps a returned string keeps that language too.
 */
#include "QuillonKit/VerificationTexts.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::verificationTexts {

QString offline()
{
    return QVNL10n::isGerman() ? QStringLiteral("Keine Verbindung zu QuillonKit. Bitte versuch es später noch einmal.")
                               : QStringLiteral("No connection to QuillonKit. Please try again later.");
}

QString ready()
{
    return QVNL10n::isGerman() ? QStringLiteral("Du bist jetzt Tester. Der QuillonKit-Knopf ist da.")
                               : QStringLiteral("You are a tester now. The QuillonKit button is on.");
}

QString ok()
{
    // The same in both languages, so nothing is asked.
    return QStringLiteral("OK");
}

} // namespace tavrin::quillon::verificationTexts
