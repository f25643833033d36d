#include "Tavrin/Projects/Views/UrlOpener.h"

#include <QDesktopServices>

namespace tavrin {

UrlOpener desktopUrlOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

} // namespace tavrin
