#pragma once

// What the goal page and the to-do page share: the content column with its row of link
// actions on top, and the line that opens a watched project.

#include "Tavrin/Goals/ProjectNames.h"

#include <QString>

#include <functional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace tavrin {

class PageLine;
class PartSlot;
class WibbeltStore;

namespace DetailParts {

struct Action {
    QString caption;
    std::function<void()> perform;
};

// A page's content: the slot of its actions on top, then the column the page adds to, 12 apart.
QVBoxLayout* content(QWidget* page, PartSlot* actions);
// The actions: 13-point links 16 apart that wrap in a narrow column rather than scroll sideways.
QWidget* actionRow(const QString& name, const std::vector<Action>& actions);

// The project's line, with "Open" for the project's overview when it is watched.
PageLine* projectLine(WibbeltStore& store, const ProjectNames::Line& line);

} // namespace DetailParts

} // namespace tavrin
