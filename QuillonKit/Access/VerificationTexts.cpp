#include "QuillonKit/Access/VerificationTexts.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::verificationTexts {

QString offline()
{
    return QVNL10n::text(u"No connection to QuillonKit. Please try again later.",
                         u"Keine Verbindung zu QuillonKit. Bitte versuch es später noch einmal.");
}

QString ready()
{
    return QVNL10n::text(u"You are a tester now. The QuillonKit button is on.",
                         u"Du bist jetzt Tester. Der QuillonKit-Knopf ist da.");
}

QString ok()
{
    return QStringLiteral("OK");
}

} // namespace tavrin::quillon::verificationTexts
