/*
 * Scans app permissions, agent rules and autostart jobs, keeps the results in one state and
 * carries out changes to them. Slow work runs on the I/O pool with copies of what it needs; after
 * the wait a QPointer shows whether the store still exists before a member is touched. Removing,
 * undoing, revoking and switching follow one path: do the work, report the outcome, then scan
 * again so that the state reflects what is really there. Signals tell the views when to read the
 * state anew.
 */
#include "Tavrin/Hygiene/HygieneStore.h"

#include "Tavrin/Hygiene/AutostartSwitch.h"
#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "Tavrin/Hygiene/FreigabenApps.h"
#include "Tavrin/Hygiene/FreigabenServices.h"
#include "Tavrin/Hygiene/HygieneLog.h"
#include "Tavrin/Hygiene/HygieneProjects.h"
#include "Tavrin/Hygiene/PermissionRevoke.h"
#include "Tavrin/Hygiene/PermissionStore.h"
#include "Tavrin/Hygiene/PrivacyDatabase.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Platform/DesktopSettings.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AbbreviatedPath.h"
#include "common/PlatformText.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"
#include "portfolio-library/Portfolio.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Carries the results of one scan round back from the pool, so the job itself need not write to
// the store's state.
struct Scanned {
    Freigaben::Report freigaben;
    AgentRights::Report agentRights;
    Autostart::Report autostart;
    std::vector<AgentRights::Removal> removals;
    Freigaben::Status security;
    QHash<QString, QStringList> appIds;
};

QString rulesCounted(int count)
{
    return text::counted(count, QStringLiteral("rule"), QStringLiteral("rules"));
}

QString permissionsCounted(qsizetype count)
{
    return text::counted(int(count), QStringLiteral("permission"), QStringLiteral("permissions"));
}

// The machine's Flatpak override file that grants the app something, if one does.
std::optional<QString> machineOverride(const Freigaben::App& app)
{
    const auto grant = std::ranges::find_if(app.grants, [](const Freigaben::Grant& g) {
        return g.source == Freigaben::Grant::Source::flatpakOverride && g.system;
    });
    return grant == app.grants.end() ? std::nullopt : std::optional(grant->file);
}

// The leading slash lets one constant serve twice: appended to the home folder it names the user's
// database, used alone it names the machine's.
const QString privacyDatabase = QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db");

// The apps' permissions of every source, with the protections read alongside.
Freigaben::Report freigabenReport(const HygienePeers& peers, const std::vector<AgentRights::Project>& projects,
                                  const Freigaben::Status& status, const QHash<QString, QStringList>& appIds,
                                  const QDateTime& now)
{
    Freigaben::Report report{.checkedAt = now, .status = status};
    std::vector<Freigaben::Grant> grants;
    // An empty optional is a source that gave no answer, while an empty list is one that was read
    // and grants nothing. If four sources are absent and the fifth is an empty list, the report is
    // readable with no apps.
    for (const std::optional<std::vector<Freigaben::Grant>>& source : peers.grantSources(peers.home)) {
        if (!source)
            continue;
        report.readable = true;
        grants.insert(grants.end(), source->begin(), source->end());
    }
    report.apps = Freigaben::apps(grants, peers.home, projects, appIds);
    return report;
}

// With a reader in the peers, a project without ids still gets an entry with an empty list.
// recentAppIds relies on this, as it asks whether the path is present, not whether ids were found.
QHash<QString, QStringList> readAppIds(const HygienePeers& peers, const std::vector<AgentRights::Project>& projects)
{
    QHash<QString, QStringList> appIds;
    if (peers.appIds)
        for (const AgentRights::Project& project : projects)
            appIds.insert(project.path, peers.appIds(project.path));
    return appIds;
}

// The ids read before serve while they are recent and name every project.
std::optional<QHash<QString, QStringList>> recentAppIds(const QHash<QString, QStringList>& kept,
                                                        const std::optional<QDateTime>& at, const QDateTime& now,
                                                        const std::vector<AgentRights::Project>& projects)
{
    // An age of exactly appIdsKeptSeconds still passes. A negative age, as after the clock was set
    // back, is refused; otherwise the ids could be kept far too long.
    if (!at || at->secsTo(now) > HygieneStore::appIdsKeptSeconds || at->secsTo(now) < 0)
        return std::nullopt;
    // One new project is enough to have the ids of all projects read again.
    const bool all = std::ranges::all_of(
        projects, [&kept](const AgentRights::Project& project) { return kept.contains(project.path); });
    return all ? std::optional(kept) : std::nullopt;
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

std::vector<std::optional<std::vector<Freigaben::Grant>>> HygienePeers::defaultGrantSources(const QString& home)
{
    // The flag passed to the readers is false for places under the user's home and true for those
    // of the machine. The order is kept when the grants are joined into one list.
    return {PrivacyDatabase::read(home + privacyDatabase, false), PermissionStore::read(),
            FlatpakOverrides::read(FlatpakOverrides::userFolder(home), false),
            PrivacyDatabase::read(privacyDatabase, true),
            FlatpakOverrides::read(FlatpakOverrides::systemFolder(), true)};
}

QStringList HygienePeers::defaultRevoke(const Freigaben::App& app, const QStringList& services)
{
    return PermissionRevoke::revoke(app, services);
}

HygieneStore::HygieneStore(WibbeltStore& store, HygienePeers peers) : m_store(store), m_peers(std::move(peers))
{
    // Fills the clock in only if the caller gave none, since scans call it without a check. The
    // test must look at m_peers because the parameter has already been moved from. The lambda
    // refers to the store, which therefore has to outlive this object.
    if (!m_peers.now)
        m_peers.now = [&store] { return store.now(); };
}

HygieneStore::~HygieneStore()
{
    // Asks for a stop without waiting for it. The coroutines that touch members after a wait find
    // out through their QPointer that the store has gone.
    m_stop.request_stop();
}

// Runs at most one scan at a time. A call during a running scan just requests another round and
// returns without waiting for it; three such calls during one round lead to a single further
// round. permissionsChanged is sent at the start and at the end, not between rounds.
QCoro::Task<> HygieneStore::scanFreigaben()
{
    if (m_state.freigabenScanning) {
        m_scanAgain = true;
        co_return;
    }
    // Set before the first wait, so that a second call arriving during it sees the flag.
    m_state.freigabenScanning = true;
    Q_EMIT permissionsChanged();
    QPointer self(this);
    do {
        // Cleared before the round collects its input: a request that arrives while the pool works
        // then survives until the loop condition.
        m_scanAgain = false;
        std::vector<AgentRights::Project> projects = m_peers.projects ? m_peers.projects()
                                                                      : std::vector<AgentRights::Project>{};
        // One moment serves the whole round, so the reports and the age of the kept ids are
        // measured against the same time.
        const QDateTime now = m_peers.now();
        const std::optional<QHash<QString, QStringList>> kept = recentAppIds(m_appIds, m_appIdsAt, now, projects);
        // Captures copies and not this, because the job may still be running when the store is
        // destroyed.
        std::function<Scanned()> scan = [peers = m_peers, projects, kept, now] {
            std::vector<Autostart::Project> owners;
            for (const AgentRights::Project& p : projects)
                owners.push_back({p.name, p.path, p.dormant});
            const Freigaben::Status security = peers.security();
            QHash<QString, QStringList> appIds = kept ? *kept : readAppIds(peers, projects);
            // Braces evaluate their elements from left to right, so freigabenReport has read
            // appIds before the last element moves it away.
            return Scanned{freigabenReport(peers, projects, security, appIds, now),
                           AgentRights::scan(peers.home, projects, now),
                           Autostart::scan(peers.home, peers.autostartFolders, owners, peers.crontab(), now),
                           AgentRights::removals(peers.backupDir),
                           security,
                           std::move(appIds)};
        };
        std::optional<Scanned> scanned;
        QString failure;
        // An exception from the job surfaces at the co_await. If it escaped, freigabenScanning
        // would stay set and later calls would return without scanning.
        try {
            scanned = co_await runOnIoPool(std::move(scan));
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (!self)
            co_return;
        if (!scanned) {
            // The lists keep what the last scan found; the next scan starts afresh.
            m_scanAgain = false;
            m_state.freigabenScanning = false;
            Q_EMIT permissionsChanged();
            m_store.reportFailure(lcHygiene(), QStringLiteral("Permission scan failed: ") + failure, {}, QtCriticalMsg);
            co_return;
        }
        Scanned& found = *scanned;
        // Must come before the new report is stored, because it compares with the unread files of
        // the report still held. The log line below likewise needs the results before they are
        // moved out.
        reportUnread(found.agentRights.unread);
        WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                             QStringLiteral("App permissions: %1 in %2 apps, agents %3 rules, autostart %4")
                                 .arg(found.freigaben.grantCount())
                                 .arg(found.freigaben.apps.size())
                                 .arg(found.agentRights.ruleCount())
                                 .arg(found.autostart.jobs.size()));
        m_state.freigaben = std::move(found.freigaben);
        m_state.agentRights = std::move(found.agentRights);
        m_state.autostart = std::move(found.autostart);
        m_state.removals = std::move(found.removals);
        m_state.security = found.security;
        // Only freshly read ids get a new time. Renewing it for reused ids would let frequent
        // scans keep them beyond their limit.
        if (!kept) {
            m_appIds = std::move(found.appIds);
            m_appIdsAt = now;
        }
    } while (m_scanAgain);
    m_state.freigabenScanning = false;
    Q_EMIT permissionsChanged();
}

void HygieneStore::reportUnread(QStringList unread)
{
    // A file that stays unread is named once; the page lists it as long as it stays so.
    const QStringList before = m_state.agentRights ? m_state.agentRights->unread : QStringList();
    // Drops what the previous report already named, and the file whose failed change was just
    // reported. The added space makes the whole path match: with "/a/rules" told, "/a/rules
    // unreadable" is dropped but "/a/rules.old unreadable" stays.
    unread.removeIf([&](const QString& why) {
        return before.contains(why) || (!m_toldUnread.isEmpty() && why.startsWith(m_toldUnread + u' '));
    });
    if (unread.isEmpty())
        return;
    // The message names the first entry and counts the rest: three entries give " (and 2 more)".
    // The full list goes along as detail.
    const QString more = unread.size() > 1 ? QStringLiteral(" (and %1 more)").arg(unread.size() - 1) : QString();
    m_store.reportFailure(
        lcHygiene(), QStringLiteral("Agent permissions: ") + abbreviatedPath(unread.constFirst(), m_peers.home) + more,
        unread.join(u'\n'));
}

// Takes source and rules by value so that they outlive the wait in the coroutine's frame. A
// failure is reported and followed by a scan too, so the lists show the file as it now is.
QCoro::Task<> HygieneStore::removeAgentRules(AgentRights::Source source, std::set<QString> rules)
{
    const QString project = source.project.value_or(QStringLiteral("Project"));
    std::function<AgentRights::RemovedRules()> removing = [rules, path = source.path, backups = m_peers.backupDir,
                                                           now = m_peers.now()] {
        return AgentRights::remove(rules, path, backups, now);
    };
    QPointer self(this);
    std::optional<AgentRights::RemovedRules> removed;
    QString failure;
    try {
        removed = co_await runOnIoPool(std::move(removing));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (removed) {
        const QString links = removed->otherNames > 0
            ? QStringLiteral(" · ") + AgentRights::RemovedRules::otherNamesNote(removed->otherNames)
            : QString();
        m_store.reportStatus(lcHygiene(),
                             PlatformText::shown(project + QStringLiteral(": ") + rulesCounted(removed->count)
                                                 + QStringLiteral(" removed — backup in the data folder Wibbelt"))
                                 + links);
        WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                             QStringLiteral("Agent permissions: %1 rules removed from %2, %3 other names")
                                 .arg(removed->count)
                                 .arg(source.path)
                                 .arg(removed->otherNames));
    } else {
        m_store.reportFailure(lcHygiene(), project + QStringLiteral(": not changed (") + failure + u')');
        // Set before the scan below, so that reportUnread does not name the same file a second
        // time.
        m_toldUnread = source.path;
    }
    co_await scanFreigaben();
    // The scan is another wait, so the store's existence is checked once more before the member is
    // cleared.
    if (self)
        m_toldUnread.clear();
}

QCoro::Task<> HygieneStore::undoAgentRemoval(AgentRights::Removal removal)
{
    std::function<int()> undoing = [removal, backups = m_peers.backupDir] {
        return AgentRights::undo(removal, backups);
    };
    QPointer self(this);
    // The optional keeps a successful undo that restored 0 rules apart from a failed one.
    std::optional<int> restored;
    QString failure;
    try {
        restored = co_await runOnIoPool(std::move(undoing));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (restored)
        m_store.reportStatus(lcHygiene(),
                             removal.project + QStringLiteral(": ") + rulesCounted(*restored)
                                 + QStringLiteral(" restored"));
    else
        m_store.reportFailure(lcHygiene(), removal.project + QStringLiteral(": undo failed (") + failure + u')');
    co_await scanFreigaben();
}

// Says what was taken back, and where the rest can be: the machine's override is an
// administrator's to change and opens nothing; for the others the desktop's settings open.
void HygieneStore::reportRevoked(const Freigaben::App& app, const QStringList& services, const QStringList& failed)
{
    // Relies on failed being a part of services: with three requested and one failed, two count as
    // revoked. If none was revoked, the text stays empty and is left out of the messages below.
    const qsizetype taken = services.size() - failed.size();
    const QString revoked = taken > 0 ? permissionsCounted(taken) + QStringLiteral(" revoked") : QString();
    if (failed.isEmpty()) {
        m_store.reportStatus(lcHygiene(), app.name + QStringLiteral(": ") + revoked);
    } else if (PermissionRevoke::onlyElsewhere(app, failed) && machineOverride(app)) {
        m_store.reportStatus(lcHygiene(),
                             app.name + QStringLiteral(": ")
                                 + (revoked.isEmpty() ? QString() : revoked + QStringLiteral("; "))
                                 + permissionsCounted(failed.size()) + QStringLiteral(" granted for every user in ")
                                 + *machineOverride(app) + QStringLiteral(", which only an administrator can change"));
    } else {
        // Several permissions may be left over, but one settings page is opened, that of the
        // first. If it cannot be opened, the message describes where to look, provided the place
        // is known.
        const QUrl pane = Freigaben::settingsURL(failed.constFirst());
        const bool opened = m_store.desktop().openLink(pane);
        const std::optional<DesktopSettings::Place> place = DesktopSettings::placeOf(pane);
        m_store.reportStatus(
            lcHygiene(),
            PlatformText::shown(
                app.name + QStringLiteral(": ") + (revoked.isEmpty() ? QString() : revoked + QStringLiteral("; "))
                + permissionsCounted(failed.size())
                + (opened ? QStringLiteral(" can only be revoked in the desktop’s settings — opened there")
                          : QStringLiteral(" can only be revoked in the desktop’s settings")))
                + (!opened && place ? QStringLiteral(". ") + DesktopSettings::whereToLook(*place) : QString()));
    }
    QStringList gone = services;
    gone.removeIf([&failed](const QString& service) { return failed.contains(service); });
    WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                         QStringLiteral("App permissions: %1 %2 revoked, failed %3")
                             .arg(app.client, gone.join(u','), failed.join(u',')));
}

QCoro::Task<> HygieneStore::revokeFreigaben(Freigaben::App app, QStringList services)
{
    std::function<QStringList()> revoking = [revoke = m_peers.revoke, app, services] { return revoke(app, services); };
    QPointer self(this);
    // The answer lists the services that were not revoked; an empty list means complete success.
    const QStringList failed = co_await runOnIoPool(std::move(revoking));
    if (!self)
        co_return;
    reportRevoked(app, services, failed);
    co_await scanFreigaben();
}

QCoro::Task<> HygieneStore::switchOffAutostart(Autostart::Job job)
{
    // Not a coroutine itself: the job is moved into switchAutostart's parameter and lives on in
    // that coroutine's frame.
    return switchAutostart(std::move(job), false);
}

QCoro::Task<> HygieneStore::switchOnAutostart(Autostart::Job job)
{
    return switchAutostart(std::move(job), true);
}

// A failure comes back as a Result and not as an exception, so error() is read only where done is
// false. Both outcomes are logged and followed by a scan.
QCoro::Task<> HygieneStore::switchAutostart(Autostart::Job job, bool on)
{
    std::function<Result<void>()> switching = [job, on, home = m_peers.home] {
        return on ? AutostartSwitch::switchOn(job, home) : AutostartSwitch::switchOff(job, home);
    };
    QPointer self(this);
    const Result<void> done = co_await runOnIoPool(std::move(switching));
    if (!self)
        co_return;
    const QString state = on ? QStringLiteral("on") : QStringLiteral("off");
    if (done)
        m_store.reportStatus(lcHygiene(), job.label + QStringLiteral(": turned ") + state + QStringLiteral(" for you"));
    else
        m_store.reportFailure(lcHygiene(),
                              job.label + QStringLiteral(": not turned ") + state + QStringLiteral(" (") + done.error()
                                  + u')');
    WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                         QStringLiteral("Autostart: turning ") + state + u' ' + job.plist
                             + (done ? QStringLiteral(" worked") : QStringLiteral(" failed: ") + done.error()));
    co_await scanFreigaben();
}

// A report equal to the one held changes nothing on screen.
QCoro::Task<> HygieneStore::refreshFleet()
{
    // A copy of the loader is handed to the pool, so the job does not reach into the store's
    // peers.
    std::function<std::optional<FleetReport>()> loading = m_peers.loadFleet;
    QPointer self(this);
    std::optional<FleetReport> fleet = co_await runOnIoPool(std::move(loading));
    // The order of the test matters: m_state may be read only once self is known to be alive. Two
    // absent reports count as equal too, so no signal is sent then.
    if (!self || fleet == m_state.fleet)
        co_return;
    m_state.fleet = std::move(fleet);
    Q_EMIT fleetChanged();
}

QCoro::Task<> HygieneStore::searchFoldersWithoutGit()
{
    // The paths are copied out of the configuration before the wait. Disabled watch folders are
    // searched as well.
    const QStringList roots = HygieneProjects::watchFolderPaths(m_store.state().config.watchedFolders);
    std::function<QStringList()> search = [roots] {
        QStringList found;
        for (const QString& root : roots)
            found += Portfolio::foldersWithoutGit(root);
        return found;
    };
    QPointer self(this);
    QStringList found = co_await runOnIoPool(std::move(search));
    if (!self)
        co_return;
    m_state.foldersWithoutGit = std::move(found);
    // Tells a finished search without results from one that has not run yet; the list is empty in
    // both cases.
    m_state.foldersSearched = true;
    Q_EMIT foldersWithoutGitChanged();
}

// Touches no member after the wait and therefore needs no QPointer. A missing path or an invalid
// time gives no value; otherwise the time is converted to UTC.
QCoro::Task<std::optional<QDateTime>> HygieneStore::modifiedAt(QString path)
{
    std::function<std::optional<QDateTime>()> read = [path]() -> std::optional<QDateTime> {
        const QFileInfo folder(path);
        if (!folder.exists() || !folder.lastModified().isValid())
            return std::nullopt;
        return folder.lastModified().toUTC();
    };
    co_return co_await runOnIoPool(std::move(read));
}

} // namespace tavrin
