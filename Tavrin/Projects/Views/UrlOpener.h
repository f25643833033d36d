#pragma once

// How the project views hand an address to the desktop's browser. Views take it as a value so
// that a test can record the addresses instead of starting a browser.

#include <QUrl>

#include <functional>

namespace tavrin {

using UrlOpener = std::function<void(const QUrl&)>;

// QDesktopServices, which asks the desktop's default handler.
UrlOpener desktopUrlOpener();

} // namespace tavrin
