/*
 * Sorts the ticked attachments into work for each engine and words the result for the status line
 * and the log. Nothing is removed here: plan() only describes the work, and the caller reports
 * what came of it in an Outcome, which both text functions read.
 */
#include "Tavrin/Leftovers/AttachmentsCleanup.h"

#include "Tavrin/Hygiene/RemovedRules.h"

#include "common/Text.h"

#include <algorithm>

namespace tavrin::AttachmentsCleanup {

using namespace ProjectAttachments;

// Ticked ids that the package does not hold are ignored, and a ticked item that is not cleanable
// is dropped.
std::vector<Item> chosen(const Package& package, const QSet<QString>& selected)
{
    std::vector<Item> found;
    std::ranges::copy_if(package.items, std::back_inserter(found),
                         [&](const Item& item) { return selected.contains(item.id) && cleanable(item); });
    return found;
}

// Each item goes to one list by its kind; a kind not named here adds nothing to the plan. The time
// is passed in because the tier of a developer item depends on it.
Plan plan(const Package& package, const QSet<QString>& selected, const QDateTime& now)
{
    Plan planned;
    for (const Item& item : chosen(package, selected)) {
        if (const auto* rule = std::get_if<AgentRuleKind>(&item.kind)) {
            // A linear search in a vector, not a map, keeps the files in the order they first
            // occur. Rules from files A, B, A give two entries, A with both its rules and then B.
            auto file = std::ranges::find(planned.rules, rule->file, &std::pair<QString, std::set<QString>>::first);
            if (file == planned.rules.end())
                file = planned.rules.insert(planned.rules.end(), {rule->file, {}});
            // The set drops a rule that is ticked twice for the same file.
            file->second.insert(rule->rule);
        } else if (const auto* grant = std::get_if<GrantKind>(&item.kind)) {
            // Apps are matched by client alone, and the entry keeps the App of the first grant
            // found for it.
            auto app = std::ranges::find_if(planned.grants,
                                            [&](const auto& entry) { return entry.first.client == grant->app.client; });
            if (app == planned.grants.end())
                app = planned.grants.insert(planned.grants.end(), {grant->app, {}});
            app->second << grant->service;
        } else if (const auto* dev = std::get_if<DevKind>(&item.kind)) {
            planned.removals.push_back(FreeWork::dev(dev->item, DevSpace::tier(dev->item, now)));
        } else if (const auto* leftovers = std::get_if<LeftoversKind>(&item.kind)) {
            planned.removals.push_back(FreeWork::leftovers(leftovers->space));
        }
    }
    return planned;
}

QString statusLine(const QString& project, const Outcome& outcome)
{
    // Each count is tested on its own, so a part with zero is left out and the rest still join
    // cleanly.
    QStringList done;
    if (outcome.rulesRemoved > 0)
        done << text::counted(outcome.rulesRemoved, QStringLiteral("rule"), QStringLiteral("rules"))
                + QStringLiteral(" removed (Undo under Agent Permissions)");
    if (outcome.otherNames > 0)
        done << AgentRights::RemovedRules::otherNamesNote(outcome.otherNames);
    if (outcome.revoked > 0)
        done << text::counted(outcome.revoked, QStringLiteral("permission"), QStringLiteral("permissions"))
                + QStringLiteral(" revoked");
    if (outcome.queued > 0)
        done << text::counted(outcome.queued, QStringLiteral("item"), QStringLiteral("items"))
                + QStringLiteral(" in the queue");
    // Failures are added after this fallback, so a run that only failed reads "Demo: nothing
    // changed · could not do: rules (unchanged)".
    QString line = project + QStringLiteral(": ")
        + (done.isEmpty() ? QStringLiteral("nothing changed") : done.join(QStringLiteral(" · ")));
    if (!outcome.failures.isEmpty())
        line += QStringLiteral(" · could not do: ") + outcome.failures.join(QStringLiteral(", "));
    return line;
}

QString logLine(const QString& project, const Outcome& outcome)
{
    QStringList quoted;
    // Quotes keep the entries apart even when a failure's own text contains a comma.
    for (const QString& failure : outcome.failures)
        quoted << u'"' + failure + u'"';
    // Zero counts are written out here, unlike in the status line, so each log line has the same
    // shape.
    return QStringLiteral("Still attached %1: %2 rules, %3 permissions, %4 items, failed [%5]")
        .arg(project)
        .arg(outcome.rulesRemoved)
        .arg(outcome.revoked)
        .arg(outcome.queued)
        .arg(quoted.join(QStringLiteral(", ")));
}

} // namespace tavrin::AttachmentsCleanup
