#pragma once

// The desktop opener of a freedesktop desktop: xdg-open, the user's terminal ($TERMINAL, else
// x-terminal-emulator) and the editor's command-line launcher ("code"), each started on its own
// through the process runner and watched to its end; the file manager's ShowItems over the
// session bus for a file to show.

#include "Tavrin/Platform/DesktopOpener.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace tavrin {

class XdgDesktopOpener final : public QObject, public DesktopOpener {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XdgDesktopOpener)

public:
    explicit XdgDesktopOpener(QObject* parent = nullptr);

    bool openAddress(const QUrl& address) override;
    bool openLink(const QUrl& link) override;
    void openFolder(const QString& folder) override;
    void showFile(const QString& path) override;
    void showFileBytes(const QByteArray& path) override;
    void openTerminal(const QString& folder) override;
    void openEditor(const QString& folder) override;
    bool startAgent(const QString& folder, const QString& task, const QString& tool) override;
    bool runInTerminal(const QString& program) override;

private:
    // One program started for the user and watched to its end.
    struct Start {
        QString tool; // a name looked up on the search path, or a path
        QStringList arguments;
        QString folder; // where it starts; empty: here
        QString missing; // told when the tool is not there
        // Told when it did not start or ended in failure, given why ("xdg-open ended with exit
        // code 3").
        std::function<QString(const QString& why)> failed;
        // Told instead when it ends saying no program takes what it was handed (xdg-open's exit
        // code 3: "a required tool could not be found"); empty: `failed` tells it.
        QString noHandler;
    };
    // false when nothing started; what did not start, or ends in failure, is told.
    bool start(const Start& launch);
    // The same in a terminal window; a folder that is not there starts nothing.
    bool startInTerminal(const QString& doing, const QString& folder, const QStringList& arguments);
    // The folder to xdg-open; when nothing starts, or it ends in failure, where `asked` (the
    // folder, or the file in it) lies is told.
    void openFolderTelling(const QString& folder, const QString& asked, bool isFolder);
    // The desktop's handler for the address's scheme. A scheme comes first, so the argument
    // never reads as an option of xdg-open. `missing` is told without xdg-open, `noHandler` when
    // no program takes the address (Start::noHandler).
    bool handToDesktop(const QUrl& address, const QString& missing, const QString& noHandler = {});
};

} // namespace tavrin
