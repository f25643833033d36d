#pragma once

// Where a pane or a control group is made, the one call that puts it, with everything inside
// it, out of the live link's reach (common/LiveReach.h): the testing service's remote hand then
// neither taps nor types there, by text or by point, and the buttons beside a secret field go
// with the field. The nearest area on a widget's way up names the refusal.

#include <QPoint>

#include <functional>

class QWidget;

namespace tavrin::liveReachArea {

// A pane or the list of the settings window: every setting. A pane that marked itself a
// narrower area first keeps that one.
void settings(QWidget* area);
// What holds, stores or removes a secret: a password, key or token field with its Keep, Save
// and Remove, a private address.
void secret(QWidget* area);
// What changes an address data is sent to, with what takes a new address in use at once (a
// Connect, a Test Connection).
void address(QWidget* area);
// What grants a consent: access to mail, the calendar, the notes vault, an AI's reading.
void consent(QWidget* area);
// What sends data at once: a Send, an analysis that sends a project's context, an agent that
// commits and pushes.
void sendsAtOnce(QWidget* area);
// What writes a change into the user's records at once: a decision on a project.
void commitsAtOnce(QWidget* area);

// The one call that puts a control within the live link's reach: its whole effect is to change
// what the window shows (the sidebar's rows, a list whose rows only select, a tab bar, a fold, a
// back, a page or section opened inside the window, a filter field whose Enter stays in the
// window). Everything made without it is out of reach. A tab widget passes the mark to its tab
// bar, an editable combo box to its field; nothing made inside the control inherits it.
void shows(QWidget* control);
// The same for a page's back, which leaves it for the one before it ("‹ All Places", "Back to
// Mail"): the live link's back presses it.
void back(QWidget* control);
// The same for a control that also paints parts that act (a list's row buttons): a press where
// `acts` holds (the control's own coordinates) stays out of reach.
void shows(QWidget* control, std::function<bool(QPoint)> acts);

} // namespace tavrin::liveReachArea
