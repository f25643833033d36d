/*
 * Gives an account state as one line of text, with details only while waiting.
 */
#include "Tavrin/Ideas/MirevoAccount.h"

namespace tavrin {

QString MirevoAccount::described() const
{
    switch (kind) {
    case Kind::checking:
        return QStringLiteral("checking");
    case Kind::signedOut:
        return QStringLiteral("signedOut");
    case Kind::waiting:
        return QStringLiteral("waiting(code: \"%1\", url: \"%2\")").arg(code, url);
    case Kind::signedIn:
        return QStringLiteral("signedIn");
    // Leaves the switch so that the last line also covers a value outside the enum.
    case Kind::unchecked:
        break;
    }
    return QStringLiteral("unchecked");
}

} // namespace tavrin
