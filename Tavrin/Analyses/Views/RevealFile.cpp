#include "Tavrin/Analyses/Views/RevealFile.h"

#include "Tavrin/Platform/FileManagerReveal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tavrin {

void revealFile(const QString& path, QObject* context)
{
    fileManagerReveal::showItem(path, context, [folder = QFileInfo(path).path()](bool shown) {
        if (!shown)
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
}

} // namespace tavrin
