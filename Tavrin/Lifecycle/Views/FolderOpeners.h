#pragma once

// How a view hands a project folder to the desktop: to the editor, or to the file manager.
// Views take them as values so that a test can record the paths instead of starting programs.

#include <QString>

#include <functional>

namespace tavrin {

struct FolderOpeners {
    std::function<void(const QString&)> openEditor;
    std::function<void(const QString&)> showFolder;

    // Both through ReEntryActions.
    static FolderOpeners desktop();
};

} // namespace tavrin
