#pragma once

// The one way the application reads and changes a project's record file ".wibbelt". Every
// change is a whole read-modify-write of one file, one at a time under this object's mutex
// and under the project folder's advisory lock (which the MCP server takes too), written
// atomically. No record is cached, so a change made by another process is seen at once.
// Git commands and fingerprint walks run outside the mutex; only their writes go through it.
// Methods block: call them from a worker, never from the GUI thread.

#include "Tavrin/Records/DecisionLedger.h"
#include "Tavrin/Records/Fingerprint.h"
#include "Tavrin/Records/GitFacts.h"
#include "Tavrin/Records/GitScan.h"
#include "Tavrin/Records/ScanError.h"
#include "Tavrin/Records/ScanTier.h"
#include "Tavrin/Records/WibbeltData.h"
#include "common/BoundedRead.h"
#include "portfolio-library/WibbeltFile.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin {

class DecisionLedgerStore;

class ProjectScanner {
public:
    struct DiscoveredProject {
        QUuid id;
        QString name;
        QString path;
        bool operator==(const DiscoveredProject&) const = default;
    };

    using LocalTraces = GitFacts::LocalTraces;

    // `ledger`: where decisions and in-progress stamps are mirrored; the creator owns it.
    explicit ProjectScanner(DecisionLedgerStore& ledger);
    ProjectScanner(const ProjectScanner&) = delete;
    ProjectScanner& operator=(const ProjectScanner&) = delete;

    // <path>/.wibbelt
    static QString recordPath(const QString& projectPath);
    // The largest project record read, by every reader of it: it lies in the project's folder.
    static constexpr qint64 recordCap = WibbeltFile::recordCap;
    // The record with which a project without a file starts.
    static WibbeltData newRecord(const QString& projectPath);

    // Absent when there is no file, or (logged) when it decodes neither as a record nor as
    // a salvageable bare report. Throws RecordReadError when the file cannot be read.
    std::optional<WibbeltData> readWibbeltFile(const QString& filePath) const;
    // Pretty, sorted keys, atomic. Throws ScanError (wibbeltWriteFailed).
    void writeWibbeltFile(const WibbeltData& record, const QString& filePath) const;

    // Every change below throws RecordReadError or ScanError and leaves the file as it was.
    WibbeltData persistGit(const GitSummary& summary, const DiscoveredProject& project);
    // The facts and their ScanTier::Git stamp in one write, as persistGit and then
    // recordTier(ScanTier::Git) would leave the record, the stamp from the scan's fingerprint.
    WibbeltData persistGit(const GitScan& scan, const DiscoveredProject& project);
    void updateScoring(const DiscoveredProject& project, const WibbeltScore& score);
    void updateReport(const DiscoveredProject& project, const ReEntryReport& report, bool preserveDeep);
    // A finished analysis in one write: what updateScoring and updateReport store, and the
    // stamps of `tiers` from `seen`, the fingerprint of the folder taken with the git facts the
    // analysis was given: what changed while the provider answered leaves the analysis stale.
    void storeAnalysis(const DiscoveredProject& project, const ReEntryReport& report, bool preserveDeep,
                       const std::vector<ScanTier>& tiers, const Fingerprint& seen);
    void setRetired(const DiscoveredProject& project, bool retired);
    void setDecision(const DiscoveredProject& project, const std::optional<PortfolioDecision>& decision, bool retired);
    void setOwnerIntent(const DiscoveredProject& project, const std::optional<OwnerIntent>& intent);
    void setInProgress(const DiscoveredProject& project, const std::optional<QString>& since);
    // What the ledger alone still holds of the records at `paths`, read with the ledger at one
    // moment: a decision or stamp changes its record and the ledger under this object's mutex,
    // so none comes between. What a record holds and the ledger lacks is adopted into it.
    std::vector<DecisionLedger::ChosenRepair> reconcileWithLedger(const std::vector<QString>& paths);
    // Puts `chosen` back into its record, but only while the record still reads as when it was
    // chosen and the ledger still holds it: a decision or undo made since wins. Tells whether it
    // wrote.
    bool restoreFromLedger(const DiscoveredProject& project, const DecisionLedger::ChosenRepair& chosen);
    void setFrozen(const DiscoveredProject& project, bool frozen);
    void setLandingUrl(const DiscoveredProject& project, const std::optional<QString>& url);
    void updateCapabilities(const DiscoveredProject& project, const std::vector<Capability>& capabilities);
    void updateDemand(const DiscoveredProject& project, const DemandVerdict& verdict);
    void updatePotential(const DiscoveredProject& project, const PotentialAssessment& assessment);
    void updateImplementation(const DiscoveredProject& project, const ImplementationAudit& audit);
    void updateMarketing(const DiscoveredProject& project, const MarketingStrategy& strategy);
    void updateSetupCheck(const DiscoveredProject& project, const SetupCheck& check);
    // Returns the record as written.
    WibbeltData updateMission(const DiscoveredProject& project, const std::optional<Mission>& mission);
    void updateRelevance(const DiscoveredProject& project, const std::optional<RelevanceVerdict>& verdict);

    // Git facts of the project (outside the mutex), then their merge into the record.
    // Nothing is written when the facts cannot be read.
    WibbeltData scan(const DiscoveredProject& project);
    static GitSummary analyzeGit(const QString& folder) { return GitFacts::analyzeGit(folder); }
    static bool isGitRepo(const QString& folder) { return GitFacts::isGitRepo(folder); }
    static QString gitOutput(const QString& folder, const QStringList& arguments)
    {
        return GitFacts::gitOutput(folder, arguments);
    }
    static LocalTraces localTraces(const QString& folder) { return GitFacts::localTraces(folder); }

    // Fingerprint of the folder (outside the mutex), then the tier's stamp in the record.
    void recordTier(ScanTier tier, const DiscoveredProject& project);
    static Fingerprint fingerprint(const QString& folder) { return Fingerprint::of(folder); }
    static bool isFresh(const std::optional<ScanStamp>& stamp, const Fingerprint& fingerprint)
    {
        return Fingerprint::isFresh(stamp, fingerprint);
    }

    // The report that updateReport stores for `incoming` over the record's `stored` report.
    static ReEntryReport combinedReport(const std::optional<ReEntryReport>& stored, const ReEntryReport& incoming,
                                        bool preserveDeep);

private:
    struct ReadOutcome {
        std::optional<WibbeltData> record;
        bool unreadable = false; // a file exists but holds no record
    };
    using Change = std::function<void(WibbeltData& record)>;

    ReadOutcome read(const QString& filePath) const;
    // The record's decision and stamp; absent when it has no readable record.
    std::optional<DecisionLedger::RecordState> recordState(const QString& projectPath) const;
    // One read-modify-write; returns the record before the change (absent: none) and after.
    std::pair<std::optional<WibbeltData>, WibbeltData> modify(const DiscoveredProject& project, const Change& change);
    // modify with the mutex already held.
    std::pair<std::optional<WibbeltData>, WibbeltData> modifyHeld(const DiscoveredProject& project,
                                                                  const Change& change);
    void changeReport(const DiscoveredProject& project, const std::function<void(ReEntryReport&)>& change);
    // The facts, with the Git stamp of `stampFrom` when there is one.
    WibbeltData storeGit(const GitSummary& summary, const Fingerprint* stampFrom, const DiscoveredProject& project);

    DecisionLedgerStore& m_ledger;
    std::mutex m_mutex;
};

} // namespace tavrin
