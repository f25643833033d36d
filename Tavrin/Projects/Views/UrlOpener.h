#pragma once

// How the project views hand an address to the desktop's browser. Views take it as a value so
// that a test can record the addresses instead of starting a browser.

#include <QUrl>

#include <functional>

namespace tavrin {

using UrlOpener = std::function<void(const QUrl&)>;

// The desktop's browser through the program's one address gate (ReEntryActions::openAddress):
// web and mail addresses only, never a file or a script.
UrlOpener desktopUrlOpener();

} // namespace tavrin
