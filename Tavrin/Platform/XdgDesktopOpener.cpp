#include "Tavrin/Platform/XdgDesktopOpener.h"

#include "Tavrin/Platform/DesktopSettings.h"
#include "Tavrin/Platform/FileManagerReveal.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "common/ToolLocator.h"

#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

const QString xdgOpen = QStringLiteral("xdg-open");

} // namespace

XdgDesktopOpener::XdgDesktopOpener(QObject* parent) : QObject(parent)
{
}

bool XdgDesktopOpener::openAddress(const QUrl& address)
{
    if (!isOpenableAddress(address))
        return false;
    if (handToDesktop(address))
        return true;
    tell(noBrowser(address));
    return false;
}

bool XdgDesktopOpener::openLink(const QUrl& link)
{
    // No handler takes a settings address here: the desktop's own settings program does.
    if (const std::optional<DesktopSettings::Place> place = DesktopSettings::placeOf(link)) {
        const std::optional<DesktopSettings::Opening> opening = DesktopSettings::opening(
            *place, ToolLocator::searchPaths(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
        return opening && ReEntryActions::startTool(opening->program, opening->arguments);
    }
    return isConfirmableAddress(link) && handToDesktop(link);
}

void XdgDesktopOpener::openFolder(const QString& folder)
{
    if (!openFolderNow(folder))
        tell(noFileManager(folder, true));
}

void XdgDesktopOpener::showFile(const QString& path)
{
    fileManagerReveal::showItem(path, this, [this, path](bool shown) {
        if (!shown && !openFolderNow(QFileInfo(path).absolutePath()))
            tell(noFileManager(path, false));
    });
}

void XdgDesktopOpener::showFileBytes(const QByteArray& path)
{
    const QUrl file = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
    const QString folder = QFile::decodeName(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
    fileManagerReveal::showItemAt(file, this, [this, folder, path](bool shown) {
        if (!shown && !openFolderNow(folder))
            tell(noFileManager(QFile::decodeName(path), false));
    });
}

bool XdgDesktopOpener::openFolderNow(const QString& folder)
{
    return ReEntryActions::startTool(xdgOpen, {folder});
}

bool XdgDesktopOpener::handToDesktop(const QUrl& address)
{
    return ReEntryActions::startTool(xdgOpen, {address.toString(QUrl::FullyEncoded)});
}

} // namespace tavrin
