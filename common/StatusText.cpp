#include "common/StatusText.h"

namespace tavrin::statusText {

QString failure(const QString& text)
{
    return QStringLiteral("⚠️ ") + text;
}

QString notSavedPhrase(const QString& what, const QString& why)
{
    const QString phrase = what + QStringLiteral(" not saved");
    return why.isEmpty() ? phrase : phrase + QStringLiteral(" (") + why + QLatin1Char(')');
}

QString notSaved(const QString& what, const QString& why)
{
    return failure(notSavedPhrase(what, why));
}

} // namespace tavrin::statusText
