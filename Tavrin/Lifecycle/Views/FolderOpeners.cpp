#include "Tavrin/Lifecycle/Views/FolderOpeners.h"

#include "Tavrin/Platform/ReEntryActions.h"

namespace tavrin {

FolderOpeners FolderOpeners::desktop()
{
    return {.openEditor = [](const QString& folder) { ReEntryActions::openEditor(folder); }};
}

} // namespace tavrin
