/*
 * Sets one mark on the given widget in each call and leaves what a mark means to common/LiveReach.
 * The area calls differ in one point: the settings mark gives way to a mark already there, the
 * others are set without asking.
 */
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "common/LiveReach.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace tavrin::liveReachArea {

void settings(QWidget* area)
{
    // A pane that set a narrower area on itself keeps it: the refusal names it.
    if (liveReach::markOf(area) == liveReach::Mark::none)
        liveReach::mark(area, liveReach::Mark::settings);
}

void secret(QWidget* area)
{
    liveReach::mark(area, liveReach::Mark::secret);
}

void address(QWidget* area)
{
    liveReach::mark(area, liveReach::Mark::address);
}

void consent(QWidget* area)
{
    liveReach::mark(area, liveReach::Mark::consent);
}

void sendsAtOnce(QWidget* area)
{
    liveReach::mark(area, liveReach::Mark::sends);
}

void commitsAtOnce(QWidget* area)
{
    liveReach::mark(area, liveReach::Mark::sends);
}

void shows(QWidget* control)
{
    liveReach::markShows(control);
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // The tab bar is a child widget of its own, so it needs its own mark. The search stops at
        // direct children, which leaves out the bars of tab widgets nested in the pages.
        if (auto* bar = tabs->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            liveReach::markShows(bar);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        liveReach::markShows(combo->lineEdit());
}

void back(QWidget* control)
{
    liveReach::markBack(control);
}

void shows(QWidget* control, std::function<bool(QPoint)> acts)
{
    liveReach::markShows(control, std::move(acts));
}

} // namespace tavrin::liveReachArea
