#include "Tavrin/Platform/XdgDesktopOpener.h"

#include "Tavrin/Platform/FileManagerReveal.h"
#include "Tavrin/Platform/ReEntryActions.h"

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
    return isOpenableAddress(address) && handToDesktop(address);
}

bool XdgDesktopOpener::openLink(const QUrl& link)
{
    return isConfirmableAddress(link) && handToDesktop(link);
}

void XdgDesktopOpener::openFolder(const QString& folder)
{
    openFolderNow(folder);
}

void XdgDesktopOpener::showFile(const QString& path)
{
    fileManagerReveal::showItem(path, this, [folder = QFileInfo(path).absolutePath()](bool shown) {
        if (!shown)
            openFolderNow(folder);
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
