#pragma once

// The Cloudflare slice of the store: the last snapshot the helper wrote and its findings, the
// running scan and its error, which projects the account serves, and the advice changes with
// their results, undo actions and change log (kept in memory only).
//
// Every read and change of the account is a run of the helper (CloudflareHelper) on the I/O
// pool. After a change the zone's fresh state goes into the file under the lock the scan
// takes, re-read first, so a scan that finished meanwhile is never overwritten.

#include "Tavrin/Cloudflare/CloudflareChange.h"
#include "Tavrin/Cloudflare/CloudflareHelper.h"
#include "Tavrin/Cloudflare/CloudflareMapping.h"
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"
#include "portfolio-library/Cloudflare/CloudflareChanges.h"
#include "portfolio-library/Cloudflare/CloudflareErrorPath.h"
#include "portfolio-library/Cloudflare/CloudflareFinding.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonDocument>
#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

namespace tavrin {

class WibbeltStore;

class CloudflareStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudflareStore)

public:
    using PlacesSource = std::function<CloudflareHelper::Places()>;

    // An unforced scan waits this long after the snapshot's.
    static constexpr qint64 rescanSeconds = 6 * 3600;
    static constexpr std::chrono::seconds scanTimeout{120};
    static constexpr std::chrono::seconds readTimeout{60};

    explicit CloudflareStore(WibbeltStore& store, QObject* parent = nullptr);
    ~CloudflareStore() override;

    // Where the helper and the secrets runner are; looked up at each run unless set.
    void setPlaces(PlacesSource places) { m_places = std::move(places); }

    // The application's settings domain, which names the snapshot file.
    static QString domain();
    static QString snapshotFile();

    const std::optional<Cloudflare::Snapshot>& snapshot() const { return m_snapshot; }
    const std::vector<Cloudflare::Finding>& findings() const { return m_findings; }
    bool scanning() const { return m_scanning; }
    const std::optional<QString>& error() const { return m_error; }
    const CloudflareMap& mapping() const { return m_map; }
    const std::map<QString, QString>& undoActions() const { return m_undo; }
    const std::map<QString, QString>& results() const { return m_results; }
    const std::vector<CloudflareChange>& changes() const { return m_changes; }
    bool running(const QString& adviceId) const { return m_running.contains(adviceId); }
    // Changes need the runner's or the kept token: only a snapshot read with it may act.
    bool canAct() const;

    // Reads the file, derives the findings and starts the mapping.
    void loadCloudflare();
    QCoro::Task<> mapCloudflare();
    QCoro::Task<> scanCloudflare(bool force);
    QCoro::Task<std::optional<Cloudflare::ZoneState>> zoneState(Cloudflare::Zone zone);
    QCoro::Task<std::optional<std::vector<Cloudflare::ErrorPath>>> errorPaths(QString zoneId);
    // One change on one zone; neither logged nor undoable.
    QCoro::Task<std::pair<bool, QString>> act(Cloudflare::Act what, Cloudflare::Zone zone);

    QCoro::Task<bool> apply(Cloudflare::Advice advice);
    // How many were carried out before the first failure.
    QCoro::Task<int> applyAll(std::vector<Cloudflare::Advice> advice);
    QCoro::Task<> undo(CloudflareChange change);

    // Keeps `token` in the desktop's secrets store, where changes without the secrets runner
    // take it from; an empty token removes it. Says on the status line how it went.
    QCoro::Task<bool> keepToken(QString token);

    // Files the finding as a problem callout on the project at `projectPath` (the inbox without
    // one) and says so on the status line.
    void handToProject(const Cloudflare::Finding& finding,
                       const std::optional<std::vector<Cloudflare::ErrorPath>>& paths,
                       const std::optional<QString>& explanation, const std::optional<QString>& projectPath);

    // The zones and Workers mapped to the project, in snapshot order.
    std::pair<std::vector<Cloudflare::Zone>, std::vector<Cloudflare::Worker>> parts(const QUuid& projectId) const;
    static QString dashboardBase();
    std::optional<QUrl> dashURL(const Cloudflare::Zone& zone) const;
    std::optional<QUrl> dashWorkerURL(const QString& worker) const;

Q_SIGNALS:
    // snapshot and findings, or only a zone's state after a change
    void snapshotChanged();
    // scanning and error
    void scanChanged();
    void mappingChanged();
    // results, undo actions, change log and running changes
    void changesChanged();

private:
    QCoro::Task<std::optional<ProcessResult>> runHelper(QStringList arguments, std::chrono::seconds timeout,
                                                        bool write);
    // The output of a read that went well, as JSON.
    QCoro::Task<std::optional<QJsonDocument>> readJson(QStringList arguments);
    QCoro::Task<bool> runAction(QString action, QString adviceId, QString zoneId, bool isUndo);
    QCoro::Task<> storeState(QString zoneId, Cloudflare::ZoneState state);
    const Cloudflare::Zone* zoneWithId(const QString& zoneId) const;
    void setScan(bool scanning, std::optional<QString> error);
    void forgetRun(const QString& adviceId);
    void dropLogEntries(const QString& adviceId);
    void logInfo(const QString& text) const;

    WibbeltStore& m_store;
    PlacesSource m_places;
    std::optional<Cloudflare::Snapshot> m_snapshot;
    std::vector<Cloudflare::Finding> m_findings;
    bool m_scanning = false;
    std::optional<QString> m_error;
    CloudflareMap m_map;
    std::map<QString, QString> m_undo;
    std::map<QString, QString> m_results;
    std::vector<CloudflareChange> m_changes;
    std::set<QString> m_running;
    std::stop_source m_stop;
};

} // namespace tavrin
