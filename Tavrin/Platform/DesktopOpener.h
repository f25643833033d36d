#pragma once

// What the program hands to the desktop's own applications: an address to the browser, a link
// to the application that handles its scheme, a folder to the file manager, a file shown
// selected in it, a folder to a terminal or the editor, a coding agent to a terminal. Every such
// opening of the program goes through the one the store holds (WibbeltStore::desktop()):
// XdgDesktopOpener on this platform, a recording fake in tests. GUI thread; the calls return at
// once, and what could not be opened, or ended in failure later, is told (setTell) with why.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace tavrin {

class DesktopOpener {
public:
    DesktopOpener() = default;
    virtual ~DesktopOpener() = default;
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // The address in the desktop's browser; false when it may not go (isOpenableAddress) or
    // nothing could start.
    virtual bool openAddress(const QUrl& address) = 0;
    // A link in the application the desktop keeps for its scheme: one the user agreed to open,
    // or of a scheme whose handler was checked first; false when it may not go
    // (isConfirmableAddress) or nothing could start.
    virtual bool openLink(const QUrl& link) = 0;
    // The folder in the desktop's handler for folders, the file manager as a rule.
    virtual void openFolder(const QString& folder) = 0;
    // The file selected in the file manager; where no file manager takes it, its folder opened.
    virtual void showFile(const QString& path) = 0;
    // The same for a path as the file system's bytes: a name that is not UTF-8 has no QString.
    virtual void showFileBytes(const QByteArray& path) = 0;
    // A new terminal window whose shell starts in the folder.
    virtual void openTerminal(const QString& folder) = 0;
    // The folder in the editor; without the editor, the folder as the desktop opens it.
    virtual void openEditor(const QString& folder) = 0;
    // A new terminal window running the coding agent `tool` on the task in the folder; false
    // when nothing could start.
    virtual bool startAgent(const QString& folder, const QString& task, const QString& tool) = 0;
    // A new terminal window running the program (a start script, for one); false when nothing
    // could start.
    virtual bool runInTerminal(const QString& program) = 0;

    // Whether the address may go to the browser: http, https or mailto, nothing else (a file or
    // an unknown scheme could start a program).
    static bool isOpenableAddress(const QUrl& address);
    // Whether the user may be offered to open the address with another application: any valid
    // address with a scheme, but for the schemes that mean something only inside a page
    // (javascript, data, blob, about).
    static bool isConfirmableAddress(const QUrl& address);

    // Where nothing on this desktop takes a folder, a file or an address, `tell` is handed where
    // to look instead, so that a click is never lost (the store shows it on the status line).
    void setTell(std::function<void(const QString& whereToLook)> tell) { m_tell = std::move(tell); }
    // "No file manager on this desktop: the file is /a/b.txt" (or "the folder is …").
    static QString noFileManager(const QString& path, bool folder);
    // "The folder /a/b does not exist: nothing could open it" (or "The file …").
    static QString missingFolder(const QString& path, bool folder);
    // "No browser on this desktop: the address is https://…".
    static QString noBrowser(const QUrl& address);
    // What to say when the desktop has no program for a link: a browser for a web address.
    static QString noHandlerFor(const QUrl& link);
    // "Could not open a terminal in /a/b: no terminal found" and the like: what was asked
    // (`doing`, "open a terminal in /a/b") and why it did not happen.
    static QString couldNot(const QString& doing, const QString& why);
    // What each opening is doing, for couldNot.
    static QString openingAddress(const QUrl& address);
    static QString openingTerminal(const QString& folder);
    static QString openingEditor(const QString& folder);
    static QString startingAgent(const QString& tool, const QString& folder);
    static QString runningInTerminal(const QString& program);

protected:
    void tell(const QString& whereToLook) const
    {
        if (m_tell)
            m_tell(whereToLook);
    }

private:
    std::function<void(const QString&)> m_tell;
};

} // namespace tavrin
