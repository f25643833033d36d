#pragma once

// What the screen reader and the live actions read of one element of Qt's accessibility tree:
// its kind tag, its names, whether it is a password field, its frame in content coordinates
// and whether it belongs to the kit's own interface (an objectName beginning with "qvn_").

#include "common/LiveReach.h"

#include <QAccessible>
#include <QRectF>
#include <QStringList>

class QAccessibleInterface;
class QWidget;

namespace tavrin::quillon::accessibleNode {

// The deepest levels read below the window (which is level 0) and the prefix of the kit's own.
constexpr int depthLimit = 59;
constexpr int ownAncestorLimit = 40;
inline const QString ownPrefix = QStringLiteral("qvn_");

// "textfield", "button", "link", "image", "slider" or "text".
QString tagFor(QAccessible::Role role);
// Containers are read through, never as items themselves.
bool isContainer(QAccessible::Role role);
// A password field, or a field marked secret (or inside one marked so).
bool isSecure(QAccessibleInterface* node);
// Scrolled out of sight or hidden: not on the screen.
bool isOutOfSight(QAccessibleInterface* node);

struct Names {
    QString label; // the accessible name
    QString title; // the accessible description
    QString value; // empty for a password field
    QString identifier; // the objectName of the node's own object
    QString placeholder; // of a line edit
};
Names namesOf(QAccessibleInterface* node);

// The node's frame relative to `window`'s top-left corner.
QRectF contentFrame(QAccessibleInterface* node, const QWidget* window);

// The node or one of its first 39 accessibility ancestors carries a "qvn_" objectName.
bool isOwn(QAccessibleInterface* node);

// The mark of the node or of its nearest marked accessibility ancestor (among the first 40),
// or of the control a press on one of them goes on to, with that control's ancestors.
liveReach::Mark markOnPath(QAccessibleInterface* node);
// The mark of the widget or of its nearest marked parent within its window.
liveReach::Mark markAbove(const QWidget* widget);

// The widget whose own interface `node` is (not a cell or part drawn by another widget).
QWidget* ownWidget(QAccessibleInterface* node);

} // namespace tavrin::quillon::accessibleNode
