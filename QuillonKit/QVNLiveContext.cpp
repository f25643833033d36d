#include "QuillonKit/QVNLiveContext.h"

#include "QuillonKit/ReportTrail.h"

namespace tavrin::quillon {

QVNLiveContext QVNLiveContext::fromTrail(const ReportTrail& trail)
{
    QVNLiveContext context;
    context.screen = trail.currentScreenName();
    context.navigation = trail.recentScreens();
    for (const ReportBreadcrumb& crumb : trail.lastCrumbs(breadcrumbLimit))
        context.breadcrumbs.push_back(BreadcrumbEntry{crumb.type, crumb.message, crumb.timestamp});
    return context;
}

} // namespace tavrin::quillon
