/*
 * Wraps the address gate in a lambda that captures nothing.
 */
#include "Tavrin/Projects/Views/UrlOpener.h"

#include "Tavrin/AI/ReEntryActions.h"

namespace tavrin {

UrlOpener desktopUrlOpener()
{
    return [](const QUrl& url) { ReEntryActions::openAddress(url); };
}

} // namespace tavrin
