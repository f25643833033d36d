#pragma once

// The machine's hygiene in the store: the last permission scan (the apps' permissions, the
// agents' rules, what starts on its own and the machine's protections), the revoking of an app's
// permissions, the removal of agent rules with its undo, and the removals still
// undoable. The scan is single-flight: a call while one runs makes it run once more at its end.

#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/AgentRuleRemoval.h"
#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/FleetStatus.h"
#include "Tavrin/Hygiene/FreigabenReport.h"
#include "Tavrin/Hygiene/ProjectAppIds.h"
#include "Tavrin/Hygiene/RunningOrders.h"
#include "Tavrin/Hygiene/SecurityStatus.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

struct HygieneState {
    std::optional<AgentRights::Report> agentRights;
    std::optional<Autostart::Report> autostart;
    std::vector<AgentRights::Removal> removals; // not undone, newest first
    std::optional<Freigaben::Status> security; // disk encryption, Secure Boot, AppArmor, firewall
    std::optional<Freigaben::Report> freigaben; // the apps' permissions, with the protections
    bool freigabenScanning = false;
    std::optional<FleetReport> fleet; // the other machines; none without a readable fleet folder
    QStringList foldersWithoutGit; // in the watch folders, as the last search found them
    bool foldersSearched = false;
};

// What the slice reads of the machine and of its neighbours; tests hand in their own.
struct HygienePeers {
    // The portfolio's projects, with whether each counts as dormant.
    std::function<std::vector<AgentRights::Project>()> projects;
    QString home;
    QString backupDir;
    std::vector<Autostart::Folder> autostartFolders;
    // The user's crontab (blocking); none without one.
    std::function<std::optional<QString>()> crontab = [] { return Autostart::userCrontab(); };
    // The machine's protections (blocking).
    std::function<Freigaben::Status()> security = [] { return Freigaben::status({}, Freigaben::machineRoot()); };
    // The permission databases' grants and Flatpak's overrides (blocking), the user's before
    // the machine's; none for a source that does not read.
    std::function<std::vector<std::optional<std::vector<Freigaben::Grant>>>(const QString& home)> grantSources =
        defaultGrantSources;
    // The application ids a project folder builds (blocking); read again once they are older
    // than appIdsKeptSeconds, or for a project not read yet.
    std::function<QStringList(const QString& folder)> appIds = [](const QString& folder) {
        return ProjectAppIds::in(folder);
    };
    // The slice's clock; without one the store's, so that a page and its scan read one moment.
    std::function<QDateTime()> now;
    // Takes an app's permissions back (blocking); the services that were not.
    std::function<QStringList(const Freigaben::App&, const QStringList&)> revoke = defaultRevoke;

    // The fleet folder's report (blocking).
    std::function<std::optional<FleetReport>()> loadFleet = [] { return FleetStatus::load(FleetStatus::defaultDir()); };
    // What the lists and actions ask of the doorman's running work (handed over by the application).
    RunningOrders running;

    static std::vector<std::optional<std::vector<Freigaben::Grant>>> defaultGrantSources(const QString& home);
    static QStringList defaultRevoke(const Freigaben::App& app, const QStringList& services);
};

class HygieneStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HygieneStore)

public:
    static constexpr qint64 appIdsKeptSeconds = 600;

    HygieneStore(WibbeltStore& store, HygienePeers peers);
    ~HygieneStore() override;

    const HygieneState& state() const { return m_state; }
    HygienePeers& peers() { return m_peers; }
    QDateTime now() const { return m_peers.now(); }

    QCoro::Task<> scanFreigaben();
    QCoro::Task<> removeAgentRules(AgentRights::Source source, std::set<QString> rules);
    QCoro::Task<> undoAgentRemoval(AgentRights::Removal removal);
    QCoro::Task<> revokeFreigaben(Freigaben::App app, QStringList services);
    // Switches an autostart entry off for the user (AutostartSwitch), says so and checks again.
    QCoro::Task<> switchOffAutostart(Autostart::Job job);
    // Switches a turned-off entry on again for the user, says so and checks again.
    QCoro::Task<> switchOnAutostart(Autostart::Job job);
    QCoro::Task<> refreshFleet();
    // The folders in the watch folders (enabled or not, in their order) that hold no repository.
    QCoro::Task<> searchFoldersWithoutGit();
    // The folder's own modification date; none when it cannot be read.
    QCoro::Task<std::optional<QDateTime>> modifiedAt(QString path);

Q_SIGNALS:
    void permissionsChanged(); // the reports, the removals, or whether a scan runs
    void fleetChanged();
    void foldersWithoutGitChanged();

private:
    QCoro::Task<> switchAutostart(Autostart::Job job, bool on);
    void reportRevoked(const Freigaben::App& app, const QStringList& services, const QStringList& failed);
    // The agent settings a scan found but did not read, on the status line: those the last scan
    // did read, but for the file whose trouble the status line tells already (m_toldUnread).
    void reportUnread(QStringList unread);

    WibbeltStore& m_store;
    HygienePeers m_peers;
    HygieneState m_state;
    // By project folder, as the last scan that read them found them.
    QHash<QString, QStringList> m_appIds;
    std::optional<QDateTime> m_appIdsAt;
    bool m_scanAgain = false;
    // A settings file that a removal has just failed on: the removal's failure says more of it
    // than the scan after it.
    QString m_toldUnread;
    std::stop_source m_stop;
};

} // namespace tavrin
