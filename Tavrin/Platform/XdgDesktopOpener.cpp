/*
 * Opens addresses, folders, files, terminals and the editor by starting other programs, and tells
 * the user when that fails. The public methods prepare a Start record with its texts, and start()
 * looks up the tool, launches it and watches its end. Showing a file goes to the file manager
 * first and falls back to opening its folder. A true result means only that a program started; a
 * later failure is told through the relay.
 */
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
const QString editor = QStringLiteral("code");

// The user's terminal: $TERMINAL when set, else the Debian alternative. Both take
// "-e PROGRAM ARGS..." for the command to run.
QString terminalProgram()
{
    // A value of blanks counts as unset. The rest is taken whole as one program name or path, not
    // split into arguments.
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    return chosen.isEmpty() ? QStringLiteral("x-terminal-emulator") : chosen;
}

QString noTerminal()
{
    // Uses the same trimmed test as terminalProgram(), so the text names the program that was
    // really looked for.
    if (!qEnvironmentVariable("TERMINAL").trimmed().isEmpty())
        return QStringLiteral("no terminal found (TERMINAL names ") + terminalProgram()
            + QStringLiteral(", which is not installed)");
    return QStringLiteral("no terminal found (x-terminal-emulator is not installed; TERMINAL may name another)");
}

// xdg-open's exit code when no program on the desktop takes what it was handed.
constexpr int xdgOpenFoundNoTool = 3;

QString ended(const QString& tool, int exitCode)
{
    // A negative code stands for an end by signal; 4 from xdg-open gives "xdg-open ended with exit
    // code 4".
    if (exitCode < 0)
        return tool + QStringLiteral(" was ended by a signal");
    return tool + QStringLiteral(" ended with exit code ") + QString::number(exitCode);
}

std::function<QString(const QString&)> couldNotDo(const QString& doing)
{
    // Captures the text by value, because the returned function may run long after the caller has
    // returned.
    return [doing](const QString& why) { return DesktopOpener::couldNot(doing, why); };
}

} // namespace

XdgDesktopOpener::XdgDesktopOpener(QObject* parent) : QObject(parent)
{
}

bool XdgDesktopOpener::openAddress(const QUrl& address)
{
    // A refused address returns false without telling anything. The same text serves a missing
    // xdg-open and a missing browser.
    return isOpenableAddress(address) && handToDesktop(address, noBrowser(address), noBrowser(address));
}

bool XdgDesktopOpener::openLink(const QUrl& link)
{
    // No handler takes a settings address here: the desktop's own settings program does.
    if (const std::optional<DesktopSettings::Place> place = DesktopSettings::placeOf(link)) {
        const std::optional<DesktopSettings::Opening> opening = DesktopSettings::opening(
            *place, ToolLocator::searchPaths(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
        const QString doing = openingAddress(link);
        // A settings place without a program ends here; it is not passed on to xdg-open.
        if (!opening) {
            tell(couldNot(doing, QStringLiteral("no settings program of this desktop is installed")));
            return false;
        }
        return start({.tool = opening->program,
                      .arguments = opening->arguments,
                      .missing = couldNot(doing, opening->program + QStringLiteral(" is not installed")),
                      .failed = couldNotDo(doing)});
    }
    // Links other than settings places must pass this check first; a refused one returns false and
    // nothing is told.
    return isConfirmableAddress(link)
        && handToDesktop(link, couldNot(openingAddress(link), QStringLiteral("xdg-open is not installed")),
                         noHandlerFor(link));
}

void XdgDesktopOpener::openFolder(const QString& folder)
{
    openFolderTelling(folder, folder, true);
}

void XdgDesktopOpener::showFile(const QString& path)
{
    // The answer comes through a callback, so the path is captured by value. Only when the file
    // manager could not show the item does its folder open instead.
    fileManagerReveal::showItem(path, this, [this, path](bool shown) {
        if (!shown)
            openFolderTelling(QFileInfo(path).absolutePath(), path, false);
    });
}

void XdgDesktopOpener::showFileBytes(const QByteArray& path)
{
    // Works on the raw bytes, so a name that is not valid UTF-8 survives: the byte E9 becomes %E9.
    // Slashes stay as they are to keep the path's structure.
    const QUrl file = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
    // Keeps at least one character, so a file in the root still has a folder: "/a.txt" has its
    // slash at 0 and gives "/", while "/home/a.txt" has it at 5 and gives "/home".
    const QString folder = QFile::decodeName(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
    fileManagerReveal::showItemAt(file, this, [this, folder, path](bool shown) {
        if (!shown)
            openFolderTelling(folder, QFile::decodeName(path), false);
    });
}

void XdgDesktopOpener::openTerminal(const QString& folder)
{
    startInTerminal(openingTerminal(folder), folder, {});
}

void XdgDesktopOpener::openEditor(const QString& folder)
{
    const QString doing = openingEditor(folder);
    // Looked up here as well as in start(), because a missing editor leads to another program and
    // not straight to a message.
    if (ToolLocator::find(editor)) {
        start({.tool = editor, .arguments = {folder}, .failed = couldNotDo(doing)});
        return;
    }
    // Without the editor, the folder opens in the desktop's handler for folders.
    start({.tool = xdgOpen,
           .arguments = {folder},
           .missing = couldNot(doing, editor + QStringLiteral(" is not installed, nor is xdg-open")),
           .failed = [doing](const QString& why) {
               // Names both causes, since the user asked for the editor and not for xdg-open.
               return couldNot(doing, editor + QStringLiteral(" is not installed, and ") + why);
           }});
}

bool XdgDesktopOpener::startAgent(const QString& folder, const QString& task, const QString& tool)
{
    // The shell runs the whole line as one argument after -c, which is why the folder and task are
    // quoted inside it. The line changes into the folder itself, besides the terminal being
    // started there.
    return startInTerminal(startingAgent(tool, folder), folder,
                           {QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            ReEntryActions::agentCommandLine(folder, task, tool)});
}

bool XdgDesktopOpener::runInTerminal(const QString& program)
{
    return startInTerminal(runningInTerminal(program), {}, {QStringLiteral("-e"), program});
}

bool XdgDesktopOpener::startInTerminal(const QString& doing, const QString& folder, const QStringList& arguments)
{
    // An empty folder skips the check, as runInTerminal() needs none. Checking first gives a clear
    // reason instead of a failed start.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        tell(couldNot(doing, QStringLiteral("the folder does not exist")));
        return false;
    }
    return start({.tool = terminalProgram(),
                  .arguments = arguments,
                  .folder = folder,
                  .missing = couldNot(doing, noTerminal()),
                  .failed = couldNotDo(doing)});
}

void XdgDesktopOpener::openFolderTelling(const QString& folder, const QString& asked, bool isFolder)
{
    start({.tool = xdgOpen,
           .arguments = {folder},
           .missing = noFileManager(asked, isFolder),
           .failed = [folder, asked, isFolder](const QString&) {
               // The reason passed in is dropped; the folder is looked at when the failure is
               // told. If it exists, the file manager is named as the problem, else the missing
               // folder.
               return QFileInfo(folder).isDir() ? noFileManager(asked, isFolder) : missingFolder(asked, isFolder);
           }});
}

bool XdgDesktopOpener::handToDesktop(const QUrl& address, const QString& missing, const QString& noHandler)
{
    // Fully encoded, so spaces and non-ASCII characters arrive percent-encoded in a single
    // argument.
    return start({.tool = xdgOpen,
                  .arguments = {address.toString(QUrl::FullyEncoded)},
                  .missing = missing,
                  .failed = couldNotDo(openingAddress(address)),
                  .noHandler = noHandler});
}

bool XdgDesktopOpener::start(const Start& launch)
{
    const auto program = ToolLocator::find(launch.tool);
    if (!program) {
        tell(launch.missing);
        return false;
    }
    // Messages show the bare name: "/usr/bin/xterm" is told as "xterm".
    const QString name = QFileInfo(launch.tool).fileName();
    // A handler may stay in the foreground (xdg-open waits for the program it starts where the
    // desktop has no opener of its own; a terminal, for its shell), so its end is heard of
    // whenever it comes, on the child's watcher thread. The opener may be gone by then: the
    // relay tells it only on its own thread and while it lives.
    const ProgressRelay<int> failed(
        this, [this, name, text = launch.failed, noHandler = launch.noHandler](int exitCode) {
            // Exit code 3 has its special meaning only for launches that set noHandler; for the
            // others it is told like any other failure.
            tell(exitCode == xdgOpenFoundNoTool && !noHandler.isEmpty() ? noHandler : text(ended(name, exitCode)));
        });
    // Holds the relay and not the opener, since it may run after the opener is gone. Exit code 0
    // tells nothing.
    const auto watch = [failed](int exitCode) {
        if (exitCode != 0)
            failed(exitCode);
    };
    try {
        ProcessRunner::startDetached({.program = *program, .arguments = launch.arguments, .folder = launch.folder},
                                     watch);
        return true;
    } catch (const LaunchError& error) {
        // Nothing was started, so no watcher will report; the failure is told directly.
        tell(launch.failed(name + QStringLiteral(" did not start (") + QString::fromLocal8Bit(error.what())
                           + QLatin1Char(')')));
        return false;
    }
}

} // namespace tavrin
