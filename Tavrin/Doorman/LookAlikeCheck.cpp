/*
 * Looks for recently made projects that resemble another one and keeps the matches until the next
 * check. check() gathers its inputs on the GUI thread, findMatches reads files and runs git on the
 * I/O pool, and the result comes back into m_matches, announced by matchesChanged. doormanOpen
 * filters that result by the current decisions at each call, while doormanMerge and doormanDismiss
 * remove matches from it. The object also offers itself to the read model as its LookAlikes and
 * withdraws when destroyed.
 */
#include "Tavrin/Doorman/LookAlikeCheck.h"

#include "Tavrin/Doorman/DoormanLog.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>

namespace tavrin {

namespace {

// Applies to each project's git run, not to the check as a whole.
constexpr std::chrono::seconds firstCommitTimeout{20};

// One project as the doorman check reads it, taken on the GUI thread.
struct DoormanInput {
    QUuid id;
    QString name;
    QString path;
    std::optional<QString> note;
    std::optional<QString> vision;
};

// Retired projects drop out here, so they are neither taken as new nor compared with. A row
// without data stays in, with neither note nor vision.
std::vector<DoormanInput> doormanInputs(const std::vector<FolderCache>& rows)
{
    std::vector<DoormanInput> inputs;
    for (const FolderCache& row : rows) {
        if (row.data && row.data->retired.value_or(false))
            continue;
        DoormanInput input{row.id, row.displayName, row.path, std::nullopt, std::nullopt};
        if (row.data) {
            const std::optional<ReEntryReport>& report = row.data->report;
            // The scoring's note comes first; the report's is only the fallback.
            input.note = row.data->scoring.aiNote ? row.data->scoring.aiNote
                                                  : (report ? report->aiNote : std::optional<QString>());
            input.vision = report ? report->vision : std::nullopt;
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

// What the part of the check off the GUI thread found: the matches, and the words of each
// project git could not run in, which is then no new project.
struct Found {
    std::vector<Doorman::Match> matches;
    QStringList gitCouldNotRun;
};

// Whether the project is new by its first commit, else by its folder's birth; absent, with the
// words in `found`, when git could not run in it: a repository whose history cannot be read is
// not taken for one without commits.
std::optional<bool> isNew(const Doorman::Doc& doc, const std::optional<QDateTime>& gitCreated, const QDateTime& now,
                          const std::stop_token& stop, Found& found)
{
    // Only LaunchError is caught, so Cancelled passes through and ends the whole check.
    try {
        return Doorman::isNew(LookAlikeCheck::firstCommit(doc.path, stop), gitCreated, now);
    } catch (const LaunchError& error) {
        found.gitCouldNotRun.append(GitRequest::couldNotRun(doc.path, error));
        return std::nullopt;
    }
}

// The part of the check that reads files and runs git, off the GUI thread.
// A stop request ends it with Cancelled.
Found findMatches(const std::vector<DoormanInput>& inputs, const QSet<QString>& dismissed, const QSet<QString>& decided,
                  const QSet<QString>& closed, const QDateTime& now, const Doorman::Measures& measures,
                  const std::stop_token& stop)
{
    std::vector<Doorman::Doc> docs;
    for (const DoormanInput& input : inputs)
        docs.push_back({input.id, input.name, input.path,
                        Doorman::text(input.name, ReEntryActions::loadReadme(input.path), input.note, input.vision)});

    // An unknown time is not recent; a time ahead of now gives a negative distance and therefore
    // is.
    const auto recent = [&](const std::optional<QDateTime>& created) {
        return created && created->secsTo(now) <= Doorman::newnessWindowSeconds;
    };
    Found found;
    std::vector<Doorman::Doc> fresh;
    for (const Doorman::Doc& doc : docs) {
        throwIfCancelled(stop);
        // Dismissed and decided projects are not examined as new, but they stay in docs and,
        // unless closed, go into comparable below.
        if (dismissed.contains(doc.path) || decided.contains(doc.path))
            continue;
        // Either birth is enough: an old folder that became a repository yesterday passes by its
        // .git.
        const std::optional<QDateTime> gitCreated = LookAlikeCheck::creationDate(doc.path + QStringLiteral("/.git"));
        // git runs only for folders made in the last two weeks.
        if (!recent(LookAlikeCheck::creationDate(doc.path)) && !recent(gitCreated))
            continue;
        // No answer, because git could not run, counts as not new.
        if (isNew(doc, gitCreated, now, stop, found).value_or(false))
            fresh.push_back(doc);
    }
    // Only closed projects are left out, so comparable can hold the fresh ones as well.
    std::vector<Doorman::Doc> comparable;
    std::copy_if(docs.begin(), docs.end(), std::back_inserter(comparable),
                 [&](const Doorman::Doc& doc) { return !closed.contains(doc.path); });
    found.matches = Doorman::matches(fresh, comparable, dismissed, measures);
    return found;
}

} // namespace

LookAlikeCheck::LookAlikeCheck(WibbeltStore& store, const DoormanPeers& peers, std::stop_token stop)
    : m_store(store), m_peers(peers), m_stop(std::move(stop))
{
    // Registers only if no other LookAlikes is there yet, so a second instance leaves the first in
    // place.
    if (!ProjectReadModel::find<LookAlikes>(store))
        ProjectReadModel::forOwners(store).provide<LookAlikes>(this);
}

LookAlikeCheck::~LookAlikeCheck()
{
    // Withdraws only its own registration: an instance that never registered must not remove
    // another's.
    if (ProjectReadModel::find<LookAlikes>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<LookAlikes>(nullptr);
}

void LookAlikeCheck::watchMatches(QObject* context, std::function<void()> changed) const
{
    connect(this, &LookAlikeCheck::matchesChanged, context, std::move(changed));
}

// force lifts the hourly limit, but not the guard against a check that is already running.
QCoro::Task<> LookAlikeCheck::check(bool force)
{
    // Without the name and text measures there is nothing to compare with.
    if (m_checking || !m_peers.measures.nameStem || !m_peers.measures.tokenSimilarity)
        co_return;
    const QDateTime now = m_peers.now();
    // m_checkedAt is when the last check finished: 40 minutes later the distance is 2400, below
    // 3600, and an unforced call ends here.
    if (!force && m_checkedAt && m_checkedAt->secsTo(now) < interval)
        co_return;
    // Set and announced before the wait, so watchers see that a check runs and a second call is
    // dropped.
    m_checking = true;
    Q_EMIT matchesChanged();

    QSet<QString> decided;
    QSet<QString> closed;
    for (const DoormanPeers::SteeringRow& row :
         m_peers.steeringRows ? m_peers.steeringRows() : std::vector<DoormanPeers::SteeringRow>{}) {
        // The two sets are independent: a decision keeps a project from being examined as new,
        // while a Stopp or Merge verdict keeps others from being compared with it, whatever
        // hasDecision says.
        if (row.hasDecision)
            decided.insert(row.path);
        if (row.verdict == PortfolioDecision::Verdict::Stopp || row.verdict == PortfolioDecision::Verdict::Merge)
            closed.insert(row.path);
    }
    const QStringList dismissedList = m_store.state().config.doormanDismissed;
    const QSet<QString> dismissed(dismissedList.begin(), dismissedList.end());
    // The job carries copies of all it needs, so the pool thread touches neither the store nor
    // this object.
    const std::function<Found()> check = [inputs = doormanInputs(m_store.state().cachedFolders), dismissed, decided,
                                          closed, now, measures = m_peers.measures, stop = m_stop] {
        return findMatches(inputs, dismissed, decided, closed, now, measures, stop);
    };
    QPointer self(this);
    Found found;
    try {
        found = co_await runOnIoPool(check);
    } catch (const Cancelled&) {
        co_return; // the slice is going
    } catch (const std::exception& error) {
        // The code goes on with an empty Found after this, so m_checking is still cleared and
        // watchers are told.
        WibbeltLogger::write(lcDoorman(), QtWarningMsg,
                             QStringLiteral("Doorman check failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Matches, time and flag all change before the signal, so a watcher sees the state of one
    // finished check. The time is read anew, which makes the hour count from the check's end.
    m_matches = std::move(found.matches);
    m_checkedAt = m_peers.now();
    m_checking = false;
    Q_EMIT matchesChanged();
    if (!found.gitCouldNotRun.isEmpty())
        m_store.reportFailure(lcDoorman(), found.gitCouldNotRun.join(QStringLiteral("; ")));
}

// Decisions are read at each call and compared by id, so a project decided since the check drops
// out while m_matches stays as it is. Without steeringRows every match is open.
std::vector<Doorman::Match> LookAlikeCheck::doormanOpen() const
{
    QSet<QUuid> decided;
    if (m_peers.steeringRows) {
        for (const DoormanPeers::SteeringRow& row : m_peers.steeringRows()) {
            if (row.hasDecision)
                decided.insert(row.id);
        }
    }
    std::vector<Doorman::Match> open;
    std::copy_if(m_matches.begin(), m_matches.end(), std::back_inserter(open),
                 [&](const Doorman::Match& match) { return !decided.contains(match.newId); });
    return open;
}

// Searches the open matches only, so a decided project gives none; of several for one path, the
// first in the order of m_matches is returned.
std::optional<Doorman::Match> LookAlikeCheck::doormanMatch(const QString& path) const
{
    for (const Doorman::Match& match : doormanOpen()) {
        if (match.newPath == path)
            return match;
    }
    return std::nullopt;
}

// The match is taken by value: it is read after the wait and during the erasing, when a reference
// into m_matches could dangle.
QCoro::Task<> LookAlikeCheck::doormanMerge(Doorman::Match match)
{
    const std::vector<DoormanPeers::SteeringRow> rows = m_peers.steeringRows ? m_peers.steeringRows()
                                                                             : std::vector<DoormanPeers::SteeringRow>{};
    // The merge is recorded by id, so the new project must already have a steering row.
    const bool known = std::any_of(rows.begin(), rows.end(),
                                   [&](const DoormanPeers::SteeringRow& row) { return row.id == match.newId; });
    if (!known || !m_peers.chooseMerge) {
        m_store.reportFailure(lcDoorman(),
                              match.newName + QStringLiteral(" is not read in yet — scan first, then merge"));
        co_return;
    }
    QPointer self(this);
    co_await m_peers.chooseMerge(match.newId, match.otherName);
    if (!self)
        co_return;
    // Compares the new project's id, so all its matches go, not just the one merged. Nothing may
    // be left to remove if the list changed during the wait; then no signal is sent.
    if (std::erase_if(m_matches, [&](const Doorman::Match& m) { return m.newId == match.newId; }) > 0)
        Q_EMIT matchesChanged();
    m_store.reportStatus(lcDoorman(), match.newName + QStringLiteral(" → merge into ") + match.otherName);
}

void LookAlikeCheck::doormanDismiss(const Doorman::Match& match)
{
    // Has to be copied before changeConfig, because this is the state that setConfig restores when
    // saving fails.
    const WibbeltConfig before = m_store.state().config;
    m_store.changeConfig([&](WibbeltConfig& config) {
        if (!config.doormanDismissed.contains(match.newPath))
            config.doormanDismissed.append(match.newPath);
    });
    // A dismissal that is not saved would come back at the next start: the match stays, and
    // the status line says the settings were not saved.
    if (!m_store.saveConfig()) {
        m_store.setConfig(before);
        return;
    }
    if (std::erase_if(m_matches, [&](const Doorman::Match& m) { return m.newId == match.newId; }) > 0)
        Q_EMIT matchesChanged();
}

std::optional<QDateTime> LookAlikeCheck::creationDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // A file system that records no birth time gives an invalid value, which becomes none, just as
    // a missing path does.
    const QDateTime born = info.birthTime();
    return born.isValid() ? std::optional(born.toUTC()) : std::nullopt;
}

// git lists the commit times with the oldest first, and only the first line is read: 5000 followed
// by 9000 gives 5000 seconds after the epoch, in UTC.
std::optional<QDateTime> LookAlikeCheck::firstCommit(const QString& path, std::stop_token stop)
{
    ProcessRequest request = GitRequest::make(
        path, {QStringLiteral("log"), QStringLiteral("--reverse"), QStringLiteral("--format=%ct")});
    request.timeout = firstCommitTimeout;
    request.stop = std::move(stop);
    const ProcessResult result = ProcessRunner::run(request);
    if (!result.succeeded())
        return std::nullopt;
    const QStringList lines = result.output.split(u'\n', Qt::SkipEmptyParts);
    bool ok = false;
    // With no lines ok stays false, so the 0 is never returned as a time.
    const qint64 seconds = lines.isEmpty() ? 0 : lines.front().toLongLong(&ok);
    return ok ? std::optional(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())) : std::nullopt;
}

} // namespace tavrin
