/*
 * Turns each edit of a callout's fields into a small function that `change` passes to the callout
 * actions' `mutate`, then reports the callout and its new place once saved. `changeQuietly` takes
 * the same way without that report. Letting a callout go bypasses `mutate`: its row is removed on
 * the I/O pool and the callout is then reloaded. Putting a question off changes the para book, not
 * the callout.
 */
#include "Tavrin/Callouts/CalloutEdits.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutFollowUp.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

CalloutEdits::CalloutEdits(CalloutStore& callouts) : m_callouts(callouts)
{
}

QCoro::Task<bool> CalloutEdits::change(QUuid id, std::function<void(Find&)> edit)
{
    // The slice can be destroyed while this waits, and `m_callouts` is a plain reference to it, so
    // it is used again only if the guard still holds.
    QPointer self(&m_callouts);
    std::optional<Find> changed;
    // The function refers to `edit` and `changed` in this coroutine's frame, which lives until the
    // awaited change has ended. `changed` is copied after the edit, so the status line names the
    // new place, and stays empty if the edit never ran.
    QCoro::Task<bool> changing = m_callouts.actions().mutate(id, [&](Find& find) {
        edit(find);
        changed = find;
    });
    const bool saved = co_await changing;
    if (self && saved && changed)
        m_callouts.store().reportStatus(lcRouting(),
                                        CalloutNames::label(*changed) + QStringLiteral(" → ")
                                            + (calloutLists::isOpen(*changed) ? m_callouts.routing().placeName(*changed)
                                                                              : QStringLiteral("Archive")));
    co_return saved;
}

QCoro::Task<bool> CalloutEdits::changeQuietly(QUuid id, std::function<void(Find&)> edit)
{
    return m_callouts.actions().mutate(id, std::move(edit));
}

QCoro::Task<bool> CalloutEdits::noteAnswer(QUuid id, QString answer)
{
    // The answer is worked into the text inside the edit, so it builds on the callout as the
    // changes before it left it.
    return change(id,
                  [answer = std::move(answer)](Find& find) { find.text = CalloutFollowUp::withAnswer(find, answer); });
}

void CalloutEdits::snoozeRueckfrage(const QUuid& id, const QDateTime& now)
{
    m_callouts.para().changePara([&](ParaBook& book) { CalloutFollowUp::snoozeRueckfrage(book, id, now); });
}

QCoro::Task<> CalloutEdits::forgetCallout(QUuid id)
{
    QPointer self(&m_callouts);
    // Takes the find store and the id along instead of `this`, because it runs on another thread
    // while the slice may go away.
    auto remove = [finds = m_callouts.actions().findStore(), id] { return finds->remove(id); };
    co_await runOnIoPool(std::move(remove));
    if (!self)
        co_return;
    co_await m_callouts.actions().reloadFind(id);
}

QCoro::Task<bool> CalloutEdits::assignCalloutToProject(QUuid id, std::optional<QString> project)
{
    // A later callout that names the project the same way then finds it without the AI.
    const std::vector<Find>& cached = m_callouts.finds();
    const auto found = std::find_if(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
    // Clearing the project, or a callout that is not in the list, teaches no alias. Learning does
    // not wait for the outcome of the write below.
    if (project && found != cached.end())
        m_callouts.routing().learnAlias(found->rawValue, *project);
    // A callout has a project or an area, not both, so setting one clears the other; an absent
    // project leaves the area alone. `Du` is set even when the place is cleared, which keeps
    // CalloutEnrichment::appliedTo from placing the callout again.
    return change(id, [project](Find& find) {
        find.project = project;
        if (project)
            find.area.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutEdits::assignCalloutToArea(QUuid id, std::optional<QUuid> area)
{
    return change(id, [area](Find& find) {
        find.area = area;
        if (area)
            find.project.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutEdits::setZurufType(QUuid id, ZurufType type)
{
    return change(id, [type](Find& find) { find.type = type; });
}

QCoro::Task<bool> CalloutEdits::editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type)
{
    return change(id, [title, type](Find& find) {
        if (title && !title->trimmed().isEmpty())
            find.title = title->trimmed();
        if (type)
            find.type = type;
    });
}

QCoro::Task<bool> CalloutEdits::archiveZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Archived; });
}

// The callout comes back as Reviewed, whatever its status was before it was archived.
QCoro::Task<bool> CalloutEdits::reopenZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Reviewed; });
}

} // namespace tavrin
