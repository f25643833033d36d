#pragma once

// The desktop opener of a freedesktop desktop: xdg-open, started on its own through the process
// runner, and the file manager's ShowItems over the session bus for a file to show.

#include "Tavrin/Platform/DesktopOpener.h"

#include <QObject>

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

    // The folder in the desktop's handler for folders, without an opener at hand (the editor's
    // fallback); false when nothing could start.
    static bool openFolderNow(const QString& folder);

private:
    // The folder to xdg-open; when nothing starts, or it ends in failure, where `asked` (the
    // folder, or the file in it) lies is told.
    void openFolderTelling(const QString& folder, const QString& asked, bool isFolder);
    // The desktop's handler for the address's scheme. A scheme comes first, so the argument
    // never reads as an option of xdg-open.
    static bool handToDesktop(const QUrl& address);
};

} // namespace tavrin
