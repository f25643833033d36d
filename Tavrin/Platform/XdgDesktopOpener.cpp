#include "Tavrin/Platform/XdgDesktopOpener.h"

#include "Tavrin/Platform/DesktopSettings.h"
#include "Tavrin/Platform/FileManagerReveal.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ProgressRelay.h"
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
    openFolderTelling(folder, folder, true);
}

void XdgDesktopOpener::showFile(const QString& path)
{
    fileManagerReveal::showItem(path, this, [this, path](bool shown) {
        if (!shown)
            openFolderTelling(QFileInfo(path).absolutePath(), path, false);
    });
}

void XdgDesktopOpener::showFileBytes(const QByteArray& path)
{
    const QUrl file = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
    const QString folder = QFile::decodeName(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
    fileManagerReveal::showItemAt(file, this, [this, folder, path](bool shown) {
        if (!shown)
            openFolderTelling(folder, QFile::decodeName(path), false);
    });
}

void XdgDesktopOpener::openFolderTelling(const QString& folder, const QString& asked, bool isFolder)
{
    const auto program = ToolLocator::find(xdgOpen);
    if (!program) {
        tell(noFileManager(asked, isFolder));
        return;
    }
    // xdg-open waits for the handler it starts where the desktop has no opener of its own, so
    // its end is heard of whenever it comes, on the child's watcher thread; a failed exit is a
    // folder nothing could open. The opener may be gone by then: the relay tells it only on its
    // own thread and while it lives.
    const ProgressRelay<int> failed(this, [this, folder, asked, isFolder](int) {
        tell(QFileInfo(folder).isDir() ? noFileManager(asked, isFolder) : missingFolder(asked, isFolder));
    });
    const auto ended = [failed](int exitCode) {
        if (exitCode != 0)
            failed(exitCode);
    };
    try {
        ProcessRunner::startDetached({.program = *program, .arguments = {folder}}, ended);
    } catch (const LaunchError&) {
        tell(noFileManager(asked, isFolder));
    }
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
