// The agent usage actions of WibbeltActionProvider: noting and using free limit resets, and
// reading the limits and token use anew.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Dates.h"

namespace tavrin {

namespace {

constexpr double defaultResetDays = 30;

// The tool both reset actions work on; a call that names none means LimitWatch::claude.
QString toolOf(const QMap<QString, QString>& parameters)
{
    return ActionParameters::text(parameters, u"tool"_qs).value_or(LimitWatch::claude);
}

} // namespace

ActionResult WibbeltActionProvider::savedResetAdd(const Parameters& parameters)
{
    const double days =
        ActionParameters::decimal(ActionParameters::text(parameters, u"days"_qs)).value_or(defaultResetDays);
    // Days may be fractional: 1.5 days become 129600 seconds, counted from now. The cast drops any
    // remaining part of a second.
    const qint64 seconds = qint64(days * 86400);
    m_store.slice<UsageStore>().limitWatch().freeResets().add(toolOf(parameters), dates::now().addSecs(seconds));
    return ActionResult::ok(u"savedResetAdd"_qs);
}

ActionResult WibbeltActionProvider::savedResetUsed(const Parameters& parameters)
{
    FreeResets& free = m_store.slice<UsageStore>().limitWatch().freeResets();
    // Only resets that are live for this tool at this moment can be used. The first in the list is
    // taken and marked by its id; the empty list has to be refused before that, since front()
    // needs an element.
    const std::vector<SavedReset> live = free.live(toolOf(parameters), dates::now());
    if (live.empty())
        return ActionResult::failed(u"no free reset"_qs);
    free.markUsed(live.front().id);
    return ActionResult::ok(u"savedResetUsed"_qs);
}

ActionResult WibbeltActionProvider::claudeUsageRefresh(const Parameters&)
{
    m_store.slice<UsageStore>().refreshClaudeLimitsAndTokens(); // runs on by itself
    return ActionResult::ok(u"claude usage refresh started"_qs);
}

} // namespace tavrin
