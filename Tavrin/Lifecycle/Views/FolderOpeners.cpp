/*
 * Routes editor requests to the store's desktop opener; the store must outlive the returned value.
 */
#include "Tavrin/Lifecycle/Views/FolderOpeners.h"

#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

FolderOpeners FolderOpeners::of(WibbeltStore& store)
{
    return {.openEditor = [&store](const QString& folder) { store.desktop().openEditor(folder); }};
}

} // namespace tavrin
