/*
 * Words the clause that tells a sender why a row was not sent, in German or English.
 */
#include "QuillonKit/Outbox/OutboxFate.h"

namespace tavrin::quillon {

QString OutboxFate::whyNotSent(bool german) const
{
    if (kind == Kind::notStored)
        return german ? QStringLiteral("es ließ sich auf diesem Computer nicht speichern (ist der Speicher voll?)")
                      : QStringLiteral("it couldn’t be saved on this computer (is the disk full?)");
    // Status 422 with reason "title missing" gives "the service refused it (422: title missing)";
    // a reason without a status drops the colon, and with neither the brackets go too.
    QString detail = statusCode > 0 ? QString::number(statusCode) : QString();
    if (!reason.isEmpty())
        detail += (detail.isEmpty() ? QString() : QStringLiteral(": ")) + reason;
    const QString refused = german ? QStringLiteral("der Dienst hat es abgelehnt")
                                   : QStringLiteral("the service refused it");
    return detail.isEmpty() ? refused : refused + QStringLiteral(" (") + detail + u')';
}

} // namespace tavrin::quillon
