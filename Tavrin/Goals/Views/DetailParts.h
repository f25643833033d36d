#pragma once

// What the goal page and the to-do page share: the content column with its row of link
// actions on top, and the line that opens a watched project.

#include <QString>

#include <functional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace tavrin {

struct FolderCache;
class PageLine;
class WibbeltStore;

namespace DetailParts {

struct Action {
    QString caption;
    std::function<void()> perform;
};

// A page's content: the actions, 13-point links 16 apart that wrap in a narrow column rather
// than scroll sideways, then the column the page adds to, 12 apart.
QVBoxLayout* content(QWidget* page, const QString& actionsName, const std::vector<Action>& actions);

// "Project: " and its name, with "Open" for the project's overview.
PageLine* projectLine(WibbeltStore& store, const FolderCache& project);

} // namespace DetailParts

} // namespace tavrin
