#pragma once

// What the answers to a gem notice or a nudge open; the main window's features fill them in.
// One left empty does nothing. A folder goes to the store's desktop opener.

#include <QString>

#include <functional>

namespace tavrin {

struct NoticeOpeners {
    std::function<void(const QString& path, const QString& step)> startAgent; // in a terminal
    std::function<void(const QString& path)> openEditor;
    std::function<void(const QString& path)> showProject; // its page, first tab
    std::function<void()> showAllProjects; // the whole list, no filter
};

} // namespace tavrin
