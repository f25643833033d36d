/*
 * Passes texts through the shared word table and doubles ampersands for controls: "R&D" becomes
 * "R&&D", drawn as "R&D".
 */
#include "Tavrin/DesignKit/PlatformText.h"

#include "common/PlatformWords.h"

namespace tavrin::PlatformText {

QString shown(const QString& text)
{
    return platformWords::shown(text);
}

QString onControl(const QString& text)
{
    return literalOnControl(shown(text));
}

QString literalOnControl(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace tavrin::PlatformText
