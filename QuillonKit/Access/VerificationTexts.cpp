/*
 * Each call hands the English and German wording to QVNL10n, so a string fetched earlier keeps its
 * language and a caller must ask again after a switch.
 */
#include "QuillonKit/Access/VerificationTexts.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::verificationTexts {

QString offline()
{
    return QVNL10n::text(u"No connection to the beta-testing service. Please try again later.",
                         u"Keine Verbindung zum Testdienst. Bitte versuch es später noch einmal.");
}

QString ready()
{
    return QVNL10n::text(
        u"You are a tester now. The tester button shows once you switch it on in the settings.",
        u"Du bist jetzt Tester. Der Tester-Knopf erscheint, sobald du ihn in den Einstellungen einschaltest.");
}

// One spelling serves both languages, so no QVNL10n lookup is needed.
QString ok()
{
    return QStringLiteral("OK");
}

} // namespace tavrin::quillon::verificationTexts
