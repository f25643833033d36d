/*
 * Joins prefix and kind name, so Art::Foren gives "Automatisch/Foren".
 */
#include "MailKit/Art.h"

namespace tavrin::mail {

QString sortierPrefix()
{
    return QStringLiteral("Automatisch/");
}

QString labelVon(Art art)
{
    return sortierPrefix() + enumToString(art);
}

} // namespace tavrin::mail
