#pragma once

// What a live press actually reaches, read from the widgets rather than from the accessibility
// tree, which sees an item view's cells but not the widgets set on them (a list row's "−"
// button): the widget under the point, the first control that takes the press around it and,
// in an item view, the item under the point. Every name each of them goes by is checked against
// the deny patterns, and a widget marked out of reach (a consent switch, a secret field), or
// inside one, is refused. GUI thread.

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
// The refusal for typing into a field out of reach: its mark's, or a password field's.
QVNLiveActionError fieldRefusal(const QWidget* field);
// The same as reachRefusal(widget) for an accessibility element and its ancestors.
std::optional<QVNLiveActionError> reachRefusal(QAccessibleInterface* node);

// Throws the refusal for a press at `point` (window coordinates) of `window`.
void checkAt(QWidget* window, QPointF point);
// Throws the refusal for pressing `widget` itself, at `globalPoint`.
void checkWidget(QWidget* widget, QPointF globalPoint);

} // namespace tavrin::quillon::pressedTarget
