/*
 * Keeps the Focus list as bare paths and works out the rows at each read, by passing the paths and
 * the current steering rows to FocusLists. loadFocus() fills the list at start-up; afterwards
 * setFocus() and setInProgress() change it through storeFocus(), which saves it and signals a
 * change. Both operations look the project up in the steering rows and check their rules before
 * they change anything. setInProgress() then goes on as a coroutine: the record is written on the
 * pool, the outcome is reported, and the cache reads the project again.
 */
#include "Tavrin/Steering/FocusStore.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Steering/FocusLists.h"
#include "Tavrin/Steering/SteeringLog.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// The result points into `items` and is valid only while that vector is unchanged; null means no
// row has the id.
const SteeringItem* itemOf(const std::vector<SteeringItem>& items, const QUuid& id)
{
    const auto found = std::find_if(items.begin(), items.end(), [&id](const SteeringItem& i) { return i.id == id; });
    return found != items.end() ? &*found : nullptr;
}

bool onContinue(const SteeringItem& item, const QDateTime& now)
{
    // hasDecision() is asked first because the decision is dereferenced right after it. A frozen
    // project does not count, even with the Weiter verdict.
    return item.hasDecision(now) && item.decision->verdict == PortfolioDecision::Verdict::Weiter && !item.frozen;
}

QStringList pathsOf(const std::vector<SteeringItem>& items)
{
    QStringList paths;
    for (const SteeringItem& item : items)
        paths << item.path;
    return paths;
}

} // namespace

const QString& FocusStore::defaultsKey()
{
    static const QString key = QStringLiteral("focus.projects");
    return key;
}

FocusStore::FocusStore(WibbeltStore& store) : m_store(store)
{
    store.startup().insertBefore(QStringLiteral("refreshCache"), QStringLiteral("loadFocus"),
                                 [this]() -> QCoro::Task<> {
                                     loadFocus();
                                     co_return;
                                 });
    // The display's focus block, its settings pane and the panel read the Focus list here.
    ProjectReadModel::forOwners(store).provide<FocusReading>(this);
}

FocusStore::~FocusStore()
{
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        // Withdraws the reading only while it is still this object, so a provider that has
        // replaced it stays in place.
        if (ProjectReadModel::find<FocusReading>(m_store) == this)
            model->provide<FocusReading>(nullptr);
    }
}

std::vector<SteeringItem> FocusStore::focusRows(const QDateTime& now) const
{
    return FocusLists::focus(m_focusPaths, steeringItems(m_store), now);
}

std::vector<SteeringItem> FocusStore::inProgressRows(const QDateTime& now) const
{
    return FocusLists::inProgress(steeringItems(m_store), now);
}

void FocusStore::watchFocus(QObject* context, std::function<void()> changed) const
{
    // Qt drops the connection when either object is destroyed, so `context` need not unsubscribe.
    connect(this, &FocusStore::focusChanged, context, std::move(changed));
}

void FocusStore::loadFocus()
{
    QStringList paths;
    const QJsonValue stored = Defaults::standard().value(defaultsKey());
    const QJsonArray array = stored.toArray();
    // An empty array passes, as all_of holds for no elements. One entry of another type rejects
    // the whole list: a path followed by a number gives no paths, not one.
    const bool strings = stored.isArray()
        && std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isString(); });
    if (strings) {
        for (const QJsonValue& path : array)
            paths << path.toString();
    }
    if (paths == m_focusPaths)
        return;
    m_focusPaths = std::move(paths);
    Q_EMIT focusChanged();
}

void FocusStore::storeFocus(QStringList paths)
{
    // A failed save is only logged; the list in memory still changes and is used until loadFocus()
    // reads the defaults again.
    try {
        Defaults::standard().setValue(defaultsKey(), QJsonArray::fromStringList(paths));
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcSteering(), QtWarningMsg,
                             QStringLiteral("focus not stored: ") + QString::fromUtf8(error.what()));
    }
    // Saving comes before this check, so an unchanged list is written again but signals nothing.
    if (paths == m_focusPaths)
        return;
    m_focusPaths = std::move(paths);
    Q_EMIT focusChanged();
}

void FocusStore::setFocus(const QUuid& project, bool on)
{
    const SteeringStore* steering = m_store.findSlice<SteeringStore>();
    if (!steering)
        return;
    const std::vector<SteeringItem>& items = steering->rows().steeringItems();
    const SteeringItem* item = itemOf(items, project);
    if (!item)
        return;
    if (!on) {
        // Taking out works on the stored list and needs no In Progress mark, so a project that no
        // longer qualifies can be removed too. Other stale entries stay.
        QStringList kept = m_focusPaths;
        kept.removeAll(item->path);
        storeFocus(std::move(kept));
        return;
    }
    const QDateTime now = steering->now();
    if (!item->inProgress(now)) {
        m_store.reportStatus(lcSteering(), item->name + QStringLiteral(": only a project In Progress can be in Focus"));
        return;
    }
    // Only entries that still qualify count towards the limit. If the list holds a, b and a stale
    // path, `current` is a and b, so c fits and a, b, c is stored.
    QStringList current = pathsOf(FocusLists::focus(m_focusPaths, items, now));
    if (current.contains(item->path))
        return;
    if (current.size() >= FocusLists::focusLimit) {
        m_store.reportStatus(lcSteering(), QStringLiteral("Three projects are in Focus. Take one out first."));
        return;
    }
    current << item->path; // stale entries of the stored list are dropped here
    storeFocus(std::move(current));
}

QCoro::Task<> FocusStore::setInProgress(const QUuid& project, bool on)
{
    const SteeringStore* steering = m_store.findSlice<SteeringStore>();
    const auto& discovered = m_store.state().discoveredProjects;
    const auto found = std::find_if(discovered.begin(), discovered.end(),
                                    [&project](const WibbeltStore::DiscoveredProject& p) { return p.id == project; });
    const SteeringItem* item = steering ? itemOf(steering->rows().steeringItems(), project) : nullptr;
    if (found == discovered.end() || !item)
        co_return;
    // Copied because the store's list may change while the write is awaited; the code after the
    // await uses this copy.
    const WibbeltStore::DiscoveredProject target = *found;
    const QDateTime now = steering->now();
    // Only setting the mark needs a project on Continue; clearing it is allowed under any verdict.
    if (on && !onContinue(*item, now)) {
        m_store.reportStatus(lcSteering(),
                             target.name + QStringLiteral(": only a project on Continue can be in progress"));
        co_return;
    }
    // A new or ended In Progress period starts without an old Focus entry.
    QStringList kept = m_focusPaths;
    kept.removeAll(item->path);
    storeFocus(std::move(kept));
    // Marking a project that already has a stamp writes the same stamp again, so its place among
    // the In Progress rows, sorted by stamp, does not move. No stamp clears the mark.
    const std::optional<QString> stamp = on ? std::optional(item->inProgressSince.value_or(PortfolioDecision::iso(now)))
                                            : std::nullopt;

    QPointer self(this);
    // Runs on the pool, so it captures copies and not `this`. An error comes back as text, which
    // leaves the reporting to the code after the await.
    const std::function<std::optional<QString>()> write = [scanner = m_store.scanner(), target,
                                                           stamp]() -> std::optional<QString> {
        try {
            scanner->setInProgress(target, stamp);
            return std::nullopt;
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    };
    const std::optional<QString> failure = co_await runOnIoPool(write);
    // The store may have been destroyed during the write; m_store is reached through it and must
    // not be touched then.
    if (!self)
        co_return;
    if (failure) {
        m_store.reportFailure(lcSteering(), target.name + QStringLiteral(": not saved (") + *failure + QLatin1Char(')'),
                              QStringLiteral("inProgress ") + target.name + QStringLiteral(": ") + *failure,
                              QtCriticalMsg);
    } else {
        m_store.reportStatus(lcSteering(),
                             target.name
                                 + (on ? QStringLiteral(": in progress") : QStringLiteral(": no longer in progress")));
    }
    // Reads the record again after a failed write as well, so the cache follows what the record
    // really holds.
    QCoro::Task<> reading = m_store.cache().refreshOne(target);
    co_await reading;
}

} // namespace tavrin
