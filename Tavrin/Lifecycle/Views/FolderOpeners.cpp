#include "Tavrin/Lifecycle/Views/FolderOpeners.h"

#include "Tavrin/AI/ReEntryActions.h"

namespace tavrin {

FolderOpeners FolderOpeners::desktop()
{
    return {.openEditor = [](const QString& folder) { ReEntryActions::openEditor(folder); },
            .showFolder = [](const QString& folder) { ReEntryActions::showFolder(folder); }};
}

} // namespace tavrin
