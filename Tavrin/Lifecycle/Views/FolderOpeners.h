#pragma once

// How a view hands a project folder to the editor. Views take it as a value so that a test can
// record the paths instead of starting programs; the file manager is the store's desktop opener.

#include <QString>

#include <functional>

namespace tavrin {

class WibbeltStore;

struct FolderOpeners {
    std::function<void(const QString&)> openEditor;

    // Through the store's desktop opener.
    static FolderOpeners of(WibbeltStore& store);
};

} // namespace tavrin
