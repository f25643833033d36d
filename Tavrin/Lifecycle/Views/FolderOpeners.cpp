#include "Tavrin/Lifecycle/Views/FolderOpeners.h"

#include "Tavrin/AI/ReEntryActions.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavrin {

FolderOpeners FolderOpeners::desktop()
{
    return {.openEditor = [](const QString& folder) { ReEntryActions::openEditor(folder); },
            .showFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }};
}

} // namespace tavrin
