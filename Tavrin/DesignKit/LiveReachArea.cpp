#include "Tavrin/DesignKit/LiveReachArea.h"

#include "common/LiveReach.h"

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

} // namespace tavrin::liveReachArea
