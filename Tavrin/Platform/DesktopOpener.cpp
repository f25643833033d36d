/*
 * Builds the messages shown when the desktop cannot open something, and sorts addresses by scheme.
 * The phrases from openingAddress to runningInTerminal start with a lower-case verb because
 * couldNot sets them after "Could not".
 */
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

QString DesktopOpener::noHandlerFor(const QUrl& link)
{
    // Web and mail addresses lack a browser; any other scheme is named, as in "opens foo:
    // addresses".
    if (isOpenableAddress(link))
        return noBrowser(link);
    return QStringLiteral("No program on this desktop opens ") + link.scheme()
        + QStringLiteral(": addresses: the address is ") + link.toString();
}

QString DesktopOpener::couldNot(const QString& doing, const QString& why)
{
    // The phrase for a terminal in /tmp/a and the reason "no shell" give "Could not open a
    // terminal in /tmp/a: no shell".
    return QStringLiteral("Could not ") + doing + QStringLiteral(": ") + why;
}

QString DesktopOpener::openingAddress(const QUrl& address)
{
    return QStringLiteral("open ") + address.toString();
}

QString DesktopOpener::openingTerminal(const QString& folder)
{
    return QStringLiteral("open a terminal in ") + folder;
}

QString DesktopOpener::openingEditor(const QString& folder)
{
    return QStringLiteral("open ") + folder + QStringLiteral(" in the editor");
}

QString DesktopOpener::startingAgent(const QString& tool, const QString& folder)
{
    return QStringLiteral("start ") + tool + QStringLiteral(" in a terminal in ") + folder;
}

QString DesktopOpener::runningInTerminal(const QString& program)
{
    return QStringLiteral("run ") + program + QStringLiteral(" in a terminal");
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
    // Wider than isOpenableAddress: it lists what is refused, so an unknown scheme passes, and no
    // host is asked for. A relative address has no scheme and fails.
    return address.isValid() && !address.scheme().isEmpty() && !pageOnly.contains(address.scheme().toLower());
}

} // namespace tavrin
