/*
 * Reads, changes and rewrites the record file of one project at a time. Most setters hand a small
 * lambda to modify, which takes the mutex and calls modifyHeld; that reads the file afresh,
 * applies the lambda and writes the result. Methods that also use the ledger take the mutex
 * themselves and call modifyHeld directly, since the mutex is not recursive. Git facts and
 * fingerprints are gathered before modify is entered, so that slow work holds no lock.
 */
#include "Tavrin/Records/ProjectScanner.h"

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/RecordsLog.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/FileLock.h"
#include "common/GuardedWriteError.h"
#include "common/Json.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

// Both limits are inclusive: 31 stale days are dormant and 14 are active. From 15 to 30 a project
// is neither, see storeGit.
constexpr qint64 dormantFromDays = 31;
constexpr qint64 activeUpToDays = 14;

QString nowText()
{
    return dates::toIso8601(dates::now());
}

// One of these three members is enough. Without any of them the JSON is not taken for a report,
// and read calls the file unreadable.
bool isSalvageable(const ReEntryReport& report)
{
    return report.overallGemScore || report.vision || report.aiNote;
}

// Sets a lenient member, or removes it. A removed member must not come back from the raw
// copy kept of an unreadable block.
template <typename T>
void setOrRemove(WibbeltData& record, std::optional<T>& field, const std::optional<T>& value, const QString& key)
{
    field = value;
    if (!value)
        record.preserved.remove(key);
}

// True when writing `after` would replace or drop a block that `before` kept raw because
// it could not be decoded.
bool replacesKeptBlock(const std::optional<WibbeltData>& before, const WibbeltData& after)
{
    if (!before || before->preserved.isEmpty())
        return false;
    const QJsonObject written = after.toJson();
    // The comparison uses what toJson really writes. A key missing from it yields an undefined
    // value, which differs from the kept one, so a dropped block counts as well as a changed one.
    for (auto it = before->preserved.begin(); it != before->preserved.end(); ++it)
        if (written.value(it.key()) != it.value())
            return true;
    return false;
}

// Keeps the old file beside the record before content that could not be read is replaced.
void keepCopyOf(const QString& filePath, const QString& why)
{
    const auto copy = files::copyAside(filePath);
    // Throwing here keeps modifyHeld from reaching its write, so the old content stays in place
    // when it could not be copied.
    if (!copy)
        throw ScanError::wibbeltWriteFailed(filePath, QStringLiteral("could not keep a copy (it %1)").arg(why));
    qCWarning(lcRecords).noquote()
        << QStringLiteral("writeWibbeltFile: %1 %2, %3").arg(filePath, why, files::keptAsideText(filePath, *copy));
}

void setScoring(WibbeltData& record, const WibbeltScore& score)
{
    record.scoring = score;
    record.lastScanned = nowText();
}

// Works on a copy of the whole status, or an empty one if there is none, so the stamps of the
// other tiers are carried over.
void stamp(WibbeltData& record, ScanTier tier, const ScanStamp& taken)
{
    ScanStatus status = record.scan.value_or(ScanStatus{});
    stampOf(status, tier) = taken;
    record.scan = status;
}

// No decision at all gives false, so undecided is handled like the verdicts that end work on a
// project.
bool continues(const std::optional<PortfolioDecision>& decision)
{
    return decision && decision->verdict == PortfolioDecision::Verdict::Weiter;
}

// Shared by setDecision and restoreFromLedger. The retired flag is stored as passed, not derived
// from the verdict. Any verdict but Weiter, and also no decision, clears the in-progress stamp.
void decide(WibbeltData& record, const std::optional<PortfolioDecision>& decision, bool retired)
{
    setOrRemove(record, record.decision, decision, QStringLiteral("decision"));
    record.retired = retired;
    if (!continues(decision))
        setOrRemove(record, record.inProgressSince, {}, QStringLiteral("in_progress_since"));
}

} // namespace

// Only a reference is kept, so the ledger store must outlive this object.
ProjectScanner::ProjectScanner(DecisionLedgerStore& ledger) : m_ledger(ledger)
{
}

QString ProjectScanner::recordPath(const QString& projectPath)
{
    return QDir(projectPath).filePath(QStringLiteral(".wibbelt"));
}

WibbeltData ProjectScanner::newRecord(const QString& projectPath)
{
    WibbeltData record;
    record.wibbeltVersion = 1;
    record.projectPath = projectPath;
    return record;
}

// Drops the unreadable flag, so a caller cannot tell an absent file from an undecodable one.
// modifyHeld needs that difference and calls read instead.
std::optional<WibbeltData> ProjectScanner::readWibbeltFile(const QString& filePath) const
{
    return read(filePath).record;
}

// Tries the content first as a record, then as a bare report. A file that cannot be read or
// exceeds a limit throws; one that is read but fits neither form comes back empty with unreadable
// set.
ProjectScanner::ReadOutcome ProjectScanner::read(const QString& filePath) const
{
    // A record that is a link could name any file of the user's (a cloned repository chooses it):
    // it is refused before anything is read, copied or written.
    files::BoundedRead read = files::readBounded(filePath, recordCap, files::Links::refuse);
    // Tested before the bytes, so that a project without a file gives an empty outcome, from which
    // modifyHeld starts a new record, and not a read error.
    if (read.missing())
        return {};
    if (!read.bytes)
        throw RecordReadError(read.refusal);
    const QByteArray bytes = std::move(*read.bytes);
    // Past its parts the record is not read, as past its bytes: never taken for a missing one.
    try {
        // Has to throw and not report the file as unreadable: modifyHeld would then put a new
        // record in its place.
        json::requireParts(bytes, WibbeltFile::recordParts);
    } catch (const json::DecodeError& error) {
        throw RecordReadError(QStringLiteral("%1: %2").arg(filePath, QString::fromUtf8(error.what())));
    }

    // Kept for the warning at the end, because the error of the second attempt is dropped.
    QString recordError;
    try {
        return {WibbeltData::fromJson(json::parseObject(bytes)), false};
    } catch (const json::DecodeError& error) {
        recordError = QString::fromUtf8(error.what());
    }
    try {
        const ReEntryReport report = ReEntryReport::fromJson(json::parseValue(bytes));
        if (isSalvageable(report)) {
            qCWarning(lcRecords).noquote()
                << QStringLiteral("readWibbeltFile: bare report JSON salvaged at ") + filePath;
            // Only the report is filled in; scores inside it are not copied to the record's
            // scoring. The project path is taken from the folder that holds the file.
            WibbeltData salvaged = newRecord(QFileInfo(filePath).absolutePath());
            salvaged.report = report;
            return {salvaged, false};
        }
    } catch (const json::DecodeError&) {
    }
    qCWarning(lcRecords).noquote()
        << QStringLiteral("readWibbeltFile: undecodable %1 — treating as missing (%2)").arg(filePath, recordError);
    // The flag makes modifyHeld keep a copy before a new record replaces this content.
    return {std::nullopt, true};
}

// Takes neither the mutex nor the folder lock. modifyHeld holds both when it calls this; a direct
// caller can overwrite a change made since its own read.
void ProjectScanner::writeWibbeltFile(const WibbeltData& record, const QString& filePath) const
{
    const auto written = files::writeAtomically(filePath, json::prettySorted(record.toJson()));
    if (written)
        return;
    // The common case a user can mend is worth its own words; the rest as the file system said.
    const QFileInfo file(filePath);
    // The reason is looked up only after the write has failed. A file that does not exist yet gets
    // the file system's own message.
    throw ScanError::wibbeltWriteFailed(
        filePath, file.exists() && !file.isWritable() ? QStringLiteral("the file is read-only") : written.error());
}

// Must not be called with m_mutex held, and so not from inside a change either: locking it twice
// on one thread is undefined and usually hangs. Such callers use modifyHeld.
std::pair<std::optional<WibbeltData>, WibbeltData> ProjectScanner::modify(const DiscoveredProject& project,
                                                                          const Change& change)
{
    std::lock_guard guard(m_mutex);
    return modifyHeld(project, change);
}

std::pair<std::optional<WibbeltData>, WibbeltData> ProjectScanner::modifyHeld(const DiscoveredProject& project,
                                                                              const Change& change)
{
    const QString filePath = recordPath(project.path);
    try {
        // The MCP server takes the same lock for its own read-modify-write of the file.
        const ProjectLock lock(project.path);
        // Read only once the lock is held, so that no other holder of it can write between this
        // read and the write below.
        const ReadOutcome before = read(filePath);
        // The change works on a copy. The untouched original is still needed to find replaced
        // blocks and is returned to the caller; if the change throws, nothing has been written.
        WibbeltData record = before.record ? *before.record : newRecord(project.path);
        change(record);
        // Any copy must be made before the write, which replaces the old content.
        if (before.unreadable)
            keepCopyOf(filePath, QStringLiteral("held no readable record"));
        else if (replacesKeptBlock(before.record, record))
            keepCopyOf(filePath, QStringLiteral("held an unreadable block that is now replaced"));
        writeWibbeltFile(record, filePath);
        return {before.record, record};
    } catch (const GuardedWriteError& error) {
        // No lock or no copy of the old file: the record stays as it was.
        throw ScanError::wibbeltWriteFailed(filePath, QString::fromUtf8(error.what()));
    }
}

// The null pointer means no stamp: the Git tier keeps the one it had.
WibbeltData ProjectScanner::persistGit(const GitSummary& summary, const DiscoveredProject& project)
{
    return storeGit(summary, nullptr, project);
}

WibbeltData ProjectScanner::persistGit(const GitScan& scan, const DiscoveredProject& project)
{
    return storeGit(scan.summary, &scan.fingerprint, project);
}

// Marks a project as rekindled when a dormant one turns active between two scans. Stored 40 stale
// days and now 3 sets the mark; a later scan with 5 keeps its first time. Going from 40 to 20 sets
// nothing and stores 20, so a following 3 no longer counts as a return from dormancy.
WibbeltData ProjectScanner::storeGit(const GitSummary& summary, const Fingerprint* stampFrom,
                                     const DiscoveredProject& project)
{
    // Set inside the change but logged after modify returns, so a failed write reports no
    // rekindling.
    bool rekindled = false;
    const auto [before, written] = modify(project, [&](WibbeltData& record) {
        // A new record has no stale days, so a first scan never counts as dormant.
        const bool dormant = record.git.staleDays && *record.git.staleDays >= dormantFromDays;
        // Unknown stale days clear the mark too, like a project that has gone quiet again.
        if (!summary.staleDays || *summary.staleDays > activeUpToDays) {
            record.rekindledAt.reset();
        } else if (dormant && !record.rekindledAt) {
            record.rekindledAt = nowText();
            rekindled = true;
        }
        record.lastScanned = nowText();
        // Must follow the dormancy test above, which reads the stale days of the previous scan
        // from this member.
        record.git = summary;
        if (stampFrom)
            stamp(record, ScanTier::Git, stampFrom->stamp(dates::now()));
    });
    if (rekindled)
        qCInfo(lcRecords).noquote() << QStringLiteral("🔥 rekindled: ") + project.name;
    if (before && before->scoring.overallGemScore)
        qCDebug(lcRecords).noquote() << QStringLiteral("scan preserved existing score for ") + project.name;
    if (before && before->report)
        qCDebug(lcRecords).noquote() << QStringLiteral("scan preserved existing report for ") + project.name;
    return written;
}

void ProjectScanner::updateScoring(const DiscoveredProject& project, const WibbeltScore& score)
{
    modify(project, [&](WibbeltData& record) { setScoring(record, score); });
}

ReEntryReport ProjectScanner::combinedReport(const std::optional<ReEntryReport>& stored, const ReEntryReport& incoming,
                                             bool preserveDeep)
{
    if (!stored)
        return incoming;
    // Here the stored report's own merge decides what survives; the rules below apply only without
    // preserveDeep.
    if (preserveDeep)
        return stored->merged(incoming);
    // The separate assessments outlive a new analysis that did not redo them.
    ReEntryReport combined = incoming;
    // An assessment in the incoming report wins, and only an absent one is filled from the stored
    // report. Members not handled here, capabilities for example, come from the incoming report
    // alone.
    if (!combined.demand)
        combined.demand = stored->demand;
    if (!combined.potential)
        combined.potential = stored->potential;
    if (!combined.implementation)
        combined.implementation = stored->implementation;
    if (!combined.marketing)
        combined.marketing = stored->marketing;
    if (!combined.setupCheck)
        combined.setupCheck = stored->setupCheck;
    return combined;
}

// Leaves the record's scoring and lastScanned alone; storeAnalysis sets those as well.
void ProjectScanner::updateReport(const DiscoveredProject& project, const ReEntryReport& report, bool preserveDeep)
{
    modify(project, [&](WibbeltData& record) { record.report = combinedReport(record.report, report, preserveDeep); });
}

void ProjectScanner::storeAnalysis(const DiscoveredProject& project, const ReEntryReport& report, bool preserveDeep,
                                   const std::vector<ScanTier>& tiers, const Fingerprint& seen)
{
    modify(project, [&](WibbeltData& record) {
        // Takes the score part of the incoming report, not of the combined one, so scoring
        // reflects this analysis even where the report keeps older parts.
        setScoring(record, static_cast<const WibbeltScore&>(report));
        record.report = combinedReport(record.report, report, preserveDeep);
        // Made once, so all tiers of one analysis carry the same time and fingerprint.
        const ScanStamp now = seen.stamp(dates::now());
        for (const ScanTier tier : tiers)
            stamp(record, tier, now);
    });
}

// Changes the flag alone: the decision stays, and the ledger is not told.
void ProjectScanner::setRetired(const DiscoveredProject& project, bool retired)
{
    modify(project, [&](WibbeltData& record) { record.retired = retired; });
}

void ProjectScanner::setDecision(const DiscoveredProject& project, const std::optional<PortfolioDecision>& decision,
                                 bool retired)
{
    // The record and its mirror change together, so that a reconciliation never sees one
    // without the other.
    std::lock_guard guard(m_mutex);
    // The record goes first. If its write throws, the ledger has not been touched and still agrees
    // with the file.
    modifyHeld(project, [&](WibbeltData& record) { decide(record, decision, retired); });
    m_ledger.recordDecision(decision, project.path);
    // Mirrors what decide did to the record; otherwise the ledger would still hold a stamp that
    // the record has lost.
    if (!continues(decision))
        m_ledger.recordInProgress(std::nullopt, project.path);
}

void ProjectScanner::setOwnerIntent(const DiscoveredProject& project, const std::optional<OwnerIntent>& intent)
{
    modify(project, [&](WibbeltData& record) {
        setOrRemove(record, record.ownerIntent, intent, QStringLiteral("owner_intent"));
    });
}

// Does not look at the verdict, so a stamp can be set beside any decision. As in setDecision, the
// ledger follows only after the record is written.
void ProjectScanner::setInProgress(const DiscoveredProject& project, const std::optional<QString>& since)
{
    std::lock_guard guard(m_mutex);
    modifyHeld(project, [&](WibbeltData& record) {
        setOrRemove(record, record.inProgressSince, since, QStringLiteral("in_progress_since"));
    });
    m_ledger.recordInProgress(since, project.path);
}

std::vector<DecisionLedger::ChosenRepair> ProjectScanner::reconcileWithLedger(const std::vector<QString>& paths)
{
    std::lock_guard guard(m_mutex);
    std::vector<DecisionLedger::RecordState> states;
    // A path without a readable record adds no state, so one bad file does not stop the others
    // from being reconciled.
    for (const QString& path : paths)
        if (const auto state = recordState(path))
            states.push_back(*state);
    const auto reconciliation = DecisionLedger::repairs(states, m_ledger.snapshot());
    // Adoption into the ledger happens at once, while repairs of records are only returned; each
    // takes effect when it is passed to restoreFromLedger.
    m_ledger.replace(reconciliation.adopt);
    std::vector<DecisionLedger::ChosenRepair> chosen;
    for (const DecisionLedger::Repair& repair : reconciliation.restore) {
        const auto seen = std::find_if(states.begin(), states.end(),
                                       [&](const auto& state) { return state.path == repair.path; });
        // The state seen now travels with the repair, so that restoreFromLedger can tell whether
        // the record has changed in between.
        chosen.push_back({repair, *seen});
    }
    return chosen;
}

bool ProjectScanner::restoreFromLedger(const DiscoveredProject& project, const DecisionLedger::ChosenRepair& chosen)
{
    std::lock_guard guard(m_mutex);
    const auto now = recordState(project.path);
    // A record that has since vanished or become unreadable also ends here, so a restore never
    // creates one.
    if (!now || now->decision != chosen.seen.decision || now->inProgressSince != chosen.seen.inProgressSince
        || !m_ledger.snapshot().stillHolds(chosen.repair))
        return false;
    const DecisionLedger::Repair& repair = chosen.repair;
    // The ledger is not written, as it was just found to hold these values. The stamp must come
    // after decide, which clears it for any verdict but Weiter: a repair with Park and a stamp
    // leaves the record retired and with that stamp.
    modifyHeld(project, [&](WibbeltData& record) {
        // As a decision and then a stamp set by hand would leave the record.
        if (repair.decision)
            decide(record, repair.decision, repair.decision->verdict != PortfolioDecision::Verdict::Weiter);
        if (repair.inProgressSince)
            setOrRemove(record, record.inProgressSince, repair.inProgressSince, QStringLiteral("in_progress_since"));
    });
    return true;
}

// Takes no lock itself; both callers already hold the mutex.
std::optional<DecisionLedger::RecordState> ProjectScanner::recordState(const QString& projectPath) const
{
    try {
        const auto record = read(recordPath(projectPath)).record;
        if (!record)
            return std::nullopt;
        return DecisionLedger::RecordState{projectPath, record->decision, record->inProgressSince};
    } catch (const RecordReadError&) {
        return std::nullopt; // read again next time
    }
}

void ProjectScanner::setFrozen(const DiscoveredProject& project, bool frozen)
{
    modify(project, [&](WibbeltData& record) { record.frozen = frozen; });
}

void ProjectScanner::setLandingUrl(const DiscoveredProject& project, const std::optional<QString>& url)
{
    // Absent, empty and blank texts all end up empty here and clear the stored address.
    const QString trimmed = url ? url->trimmed() : QString();
    modify(project, [&](WibbeltData& record) {
        if (trimmed.isEmpty())
            record.landingUrl.reset();
        else
            record.landingUrl = trimmed;
    });
}

// Replaces single parts of a report without the merge rules of combinedReport. A record without a
// report gets an empty one first, so updateDemand on a new project stores a report with just the
// demand set.
void ProjectScanner::changeReport(const DiscoveredProject& project, const std::function<void(ReEntryReport&)>& change)
{
    modify(project, [&](WibbeltData& record) {
        ReEntryReport report = record.report.value_or(ReEntryReport{});
        change(report);
        record.report = report;
    });
}

// Replaces the whole list; earlier capabilities are not merged in.
void ProjectScanner::updateCapabilities(const DiscoveredProject& project, const std::vector<Capability>& capabilities)
{
    changeReport(project, [&](ReEntryReport& report) { report.capabilities = capabilities; });
}

void ProjectScanner::updateDemand(const DiscoveredProject& project, const DemandVerdict& verdict)
{
    changeReport(project, [&](ReEntryReport& report) { report.demand = verdict; });
}

void ProjectScanner::updatePotential(const DiscoveredProject& project, const PotentialAssessment& assessment)
{
    changeReport(project, [&](ReEntryReport& report) { report.potential = assessment; });
}

void ProjectScanner::updateImplementation(const DiscoveredProject& project, const ImplementationAudit& audit)
{
    changeReport(project, [&](ReEntryReport& report) { report.implementation = audit; });
}

void ProjectScanner::updateMarketing(const DiscoveredProject& project, const MarketingStrategy& strategy)
{
    changeReport(project, [&](ReEntryReport& report) { report.marketing = strategy; });
}

void ProjectScanner::updateSetupCheck(const DiscoveredProject& project, const SetupCheck& check)
{
    changeReport(project, [&](ReEntryReport& report) { report.setupCheck = check; });
}

// No mission removes the stored one, along with any raw copy of it.
WibbeltData ProjectScanner::updateMission(const DiscoveredProject& project, const std::optional<Mission>& mission)
{
    return modify(project,
                  [&](WibbeltData& record) { setOrRemove(record, record.mission, mission, QStringLiteral("mission")); })
        .second;
}

void ProjectScanner::updateRelevance(const DiscoveredProject& project, const std::optional<RelevanceVerdict>& verdict)
{
    modify(project,
           [&](WibbeltData& record) { setOrRemove(record, record.relevance, verdict, QStringLiteral("relevance")); });
}

// Uses the overload without a fingerprint, so this scan leaves the Git tier's stamp as it was.
WibbeltData ProjectScanner::scan(const DiscoveredProject& project)
{
    const GitSummary summary = analyzeGit(project.path);
    return persistGit(summary, project);
}

void ProjectScanner::recordTier(ScanTier tier, const DiscoveredProject& project)
{
    // Taken before modify, so the walk holds up no other change. The stamp's time is read later,
    // when the record is changed.
    const Fingerprint taken = fingerprint(project.path);
    modify(project, [&](WibbeltData& record) { stamp(record, tier, taken.stamp(dates::now())); });
}

} // namespace tavrin
