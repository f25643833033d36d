#pragma once

// What a live press actually reaches, read from the widgets rather than from the accessibility
// tree, which sees an item view's cells but not the widgets set on them (a list row's "−"
// button): the widget under the point, the first control that takes the press around it and,
// in an item view, the item under the point. A press is refused unless that control is marked
// as only changing what the window shows; the refusal names the area the widget lies in (a
// consent switch, a secret field) when there is one. Every name each of them goes by is then
// checked against the deny patterns, the last line. GUI thread.

#include "QuillonKit/Live/QVNLiveActionError.h"

#include <QPointF>
#include <QStringList>

#include <optional>

class QAbstractItemView;
class QAccessibleInterface;
class QWidget;

namespace tavrin::quillon::pressedTarget {

// Text, accessible name, accessible description, tool tip and object name (split into its
// words, so "removeFolder" reads "remove Folder"); the empty ones left out.
QStringList namesOf(const QWidget* widget);
// Display text, tool tip, accessible text and description of the item at `viewportPoint`.
QStringList itemNames(const QAbstractItemView* view, QPointF viewportPoint);

// The refusal for a widget marked out of reach or lying inside one, or none.
std::optional<QVNLiveActionError> reachRefusal(const QWidget* widget);
// The refusal for typing into a field out of reach: its area's, a password field's, or the
// general one for a field not marked as a filter that stays in the window.
QVNLiveActionError fieldRefusal(const QWidget* field);
// The same as reachRefusal(widget) for an accessibility element and its ancestors.
std::optional<QVNLiveActionError> reachRefusal(QAccessibleInterface* node);

// The refusal for a press that reaches `widget`, or none: its area's refusal, else the general
// one unless the first control that takes the press on the way up (a scroll bar aside) is marked
// as only showing; a widget whose press goes on to another control answers for that one too.
// At `globalPoint`, a painted part that acts of a control marked so is refused too.
std::optional<QVNLiveActionError> showsRefusal(const QWidget* widget, std::optional<QPointF> globalPoint = {});
// The same for an accessibility element: its own object, or the widget that draws it (a cell,
// a tab), answers; an element of no widget (a menu action) only by its own mark.
std::optional<QVNLiveActionError> showsRefusal(QAccessibleInterface* node);
// Whether a press on the element would be refused.
bool outOfReach(QAccessibleInterface* node);

// Throws the refusal for a press at `point` (window coordinates) of `window`.
void checkAt(QWidget* window, QPointF point);
// Throws the refusal for pressing `widget` itself, at `globalPoint`.
void checkWidget(QWidget* widget, QPointF globalPoint);

} // namespace tavrin::quillon::pressedTarget
