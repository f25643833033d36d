/*
 * Supplies the wording for the phone confirmation, mostly as English and German pairs resolved
 * when called. QVNAppLinkModel stores two of these texts as its error, and such a stored text
 * keeps the language it was made in.
 */
#include "QuillonKit/Access/PhoneConfirmTexts.h"

#include "QuillonKit/Access/QVNPhoneStatus.h"
#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::phoneConfirmTexts {

QString title()
{
    return QVNL10n::text(u"Confirm once with the QVN app", u"Einmal mit der QVN-App bestätigen");
}
QString close()
{
    return QVNL10n::text(u"Close", u"Schließen");
}
QString explanation()
{
    return QVNL10n::text(
        u"So your reports reach the team, confirm yourself once in the Quillon app. It takes a few seconds.",
        u"Damit deine Meldungen ankommen, bestätigst du dich einmal in der Quillon-App. Das dauert ein paar "
        u"Sekunden.");
}
QString waiting()
{
    return QVNL10n::text(u"Waiting for your confirmation in the QVN app …",
                         u"Warte auf deine Bestätigung in der QVN-App …");
}
QString primary()
{
    return QVNL10n::text(u"Confirm with the QVN app", u"Mit QVN-App bestätigen");
}
QString noApp()
{
    return QVNL10n::text(u"No QVN app yet?", u"Noch keine QVN-App?");
}
// QVNAppLinkModel shows this for whatever exception the link request throws, not just for a lost
// connection.
QString linkFailure()
{
    return QVNL10n::text(u"No connection. Please try again in a moment.",
                         u"Keine Verbindung. Bitte versuch es gleich noch einmal.");
}
// Set when the 900 seconds of waiting run out; the model returns to its start step at the same
// time.
QString timedOut()
{
    return QVNL10n::text(u"No confirmation arrived. Please try again.",
                         u"Es ist keine Bestätigung angekommen. Bitte versuch es noch einmal.");
}
// Borrowed from the gate errors by way of phoneStatuses, so the sheet and a refused report use the
// same wording. That function takes the language as a flag, hence isGerman().
QString awaitingApproval()
{
    return phoneStatuses::awaitingApprovalMessage(QVNL10n::isGerman());
}
QString ok()
{
    return QStringLiteral("OK");
}
QString gateAlertTitle()
{
    return QVNL10n::text(u"Not approved yet", u"Noch nicht freigeschaltet");
}

} // namespace tavrin::quillon::phoneConfirmTexts
