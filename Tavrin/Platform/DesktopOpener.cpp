#include "Tavrin/Platform/DesktopOpener.h"

#include <QStringList>

namespace tavrin {

QString DesktopOpener::noFileManager(const QString& path, bool folder)
{
    return QStringLiteral("No file manager on this desktop: the ")
        + (folder ? QStringLiteral("folder") : QStringLiteral("file")) + QStringLiteral(" is ") + path;
}

QString DesktopOpener::missingFolder(const QString& path, bool folder)
{
    return (folder ? QStringLiteral("The folder ") : QStringLiteral("The folder of the file ")) + path
        + QStringLiteral(" does not exist: nothing could open it");
}

QString DesktopOpener::noBrowser(const QUrl& address)
{
    return QStringLiteral("No browser on this desktop: the address is ") + address.toString();
}

bool DesktopOpener::isOpenableAddress(const QUrl& address)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    return address.isValid() && schemes.contains(address.scheme().toLower())
        && (address.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0 || !address.host().isEmpty());
}

bool DesktopOpener::isConfirmableAddress(const QUrl& address)
{
    static const QStringList pageOnly{QStringLiteral("javascript"), QStringLiteral("data"), QStringLiteral("blob"),
                                      QStringLiteral("about")};
    return address.isValid() && !address.scheme().isEmpty() && !pageOnly.contains(address.scheme().toLower());
}

} // namespace tavrin
