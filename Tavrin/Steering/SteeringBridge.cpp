/*
 * Exposes the steering to the automation bridge as three actions that write decisions and a set of
 * snapshot keys. An action reads its parameters, then awaits the recording call of BulkDecisions
 * or ProjectDecisions, so its answer tells the outcome of the write and not just that it began.
 * The snapshot side only reads: it takes the rows from the SteeringStore slice and writes totals
 * and name lists, then a line per row. Both halves are handed out through the steeringBridge
 * object at the end.
 */
#include "Tavrin/Steering/SteeringBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::SteeringBridge {

namespace {

using Parameters = BridgeAction::Parameters;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;
using Rows = std::vector<SteeringItem>;
namespace text = SnapshotText;

const QString projectNotFound = QStringLiteral("project not found");

// The confidence whose label, lower-cased, equals the lower-cased text.
std::optional<Confidence> confidenceOf(const QString& text)
{
    // Compares against the labels themselves, so a changed label changes what the "confidence"
    // parameter accepts.
    for (const Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich, Confidence::Offen}) {
        if (SteeringEngine::confidenceLabel(confidence).toLower() == text.toLower())
            return confidence;
    }
    return std::nullopt;
}

// Answers once the records are written, or with why some were not.
QCoro::Task<ActionResult> steeringAccept(WibbeltStore* store, Parameters parameters)
{
    // Used when the parameter is absent. Text that is given but matches no label fails below
    // instead of falling back to this, so a typo can't accept a different set of proposals.
    Confidence confidence = Confidence::Klar;
    if (const auto given = ActionParameters::text(parameters, QStringLiteral("confidence"))) {
        const auto parsed = confidenceOf(*given);
        if (!parsed)
            co_return ActionResult::failed(QStringLiteral("unknown confidence"));
        confidence = *parsed;
    }
    SteeringStore& steering = store->slice<SteeringStore>();
    // A list of its own, which the verdict filter below can shrink without touching the cached
    // rows.
    Rows pending = SteeringSlices::pending(confidence, steering.rows().steeringItems(), steering.now());
    const auto verdictText = ActionParameters::text(parameters, QStringLiteral("verdict"));
    if (const auto verdict = verdictText ? enumFromString<Verdict>(*verdictText) : std::nullopt)
        std::erase_if(pending, [&](const SteeringItem& item) { return item.proposal.verdict != *verdict; });
    Rows accepted;
    // Flattens the stacks back into one list, so the batch follows their order and holds what the
    // stacks hold, not the pending list directly.
    for (const ProposalStack& stack : SteeringSlices::stacks(pending, steering.now()))
        accepted.insert(accepted.end(), stack.items.begin(), stack.items.end());
    QCoro::Task<BulkDecisions::Written> accepting = steering.bulk().acceptProposalsRecorded(std::move(accepted));
    const BulkDecisions::Written written = co_await accepting;
    // A failure is the whole answer, even if part of the batch was written; the count is given
    // only when there was none.
    if (written.failure)
        co_return ActionResult::failed(*written.failure);
    co_return ActionResult::ok(
        QStringLiteral("accepted ")
        + tavrin::text::counted(written.written, QStringLiteral("proposal"), QStringLiteral("proposals")));
}

// Answers once the record is written, or with why it was not.
QCoro::Task<ActionResult> steeringDecide(WibbeltStore* store, Parameters parameters)
{
    const std::optional<FolderCache> project = ActionParameters::project(*store, parameters);
    if (!project)
        co_return ActionResult::failed(projectNotFound);
    const auto verdictText = ActionParameters::text(parameters, QStringLiteral("verdict"));
    const auto verdict = verdictText ? enumFromString<Verdict>(*verdictText) : std::nullopt;
    // Covers both a missing verdict and text that names none; nothing has been written at this
    // point.
    if (!verdict)
        co_return ActionResult::failed(QStringLiteral("verdict must be weiter|park|stopp|merge"));
    // "into" is passed on whatever the verdict, since SteeringDecisions::made keeps it only for a
    // merge. No reason is passed, so the record gets the default one.
    QCoro::Task<std::optional<QString>> deciding = store->slice<SteeringStore>().decisions().decideRecorded(
        project->id, *verdict, ActionParameters::text(parameters, QStringLiteral("into")), std::nullopt,
        PortfolioDecision::Source::User);
    const std::optional<QString> failure = co_await deciding;
    if (failure)
        co_return ActionResult::failed(*failure);
    co_return ActionResult::ok(QStringLiteral("decided ") + enumToString(*verdict));
}

// Answers once the record is written, or with why it was not.
QCoro::Task<ActionResult> steeringUndo(WibbeltStore* store, Parameters parameters)
{
    const std::optional<FolderCache> project = ActionParameters::project(*store, parameters);
    if (!project)
        co_return ActionResult::failed(projectNotFound);
    // The answer comes from the recorded variant because undoDecision would return before the
    // write is done, with no word on how it ended.
    QCoro::Task<std::optional<QString>> undoing = store->slice<SteeringStore>().decisions().undoDecisionRecorded(
        project->id);
    const std::optional<QString> failure = co_await undoing;
    if (failure)
        co_return ActionResult::failed(*failure);
    co_return ActionResult::ok(QStringLiteral("undone"));
}

// Keeps the order of the rows; an empty list gives an empty string, so the key is still written.
QString names(const Rows& rows)
{
    QStringList out;
    for (const SteeringItem& row : rows)
        out << row.name;
    return out.join(u',');
}

// The totals are taken from the same rows at the same moment, so they agree with one another
// within a snapshot.
void counts(QMap<QString, QString>& s, const SteeringRowCache& steering, const QDateTime& now)
{
    const Rows& rows = steering.steeringItems();
    // The key ends in the lower-cased label, which is also a text confidenceOf accepts: the suffix
    // of a pending key can be given back as the "confidence" of steeringAccept.
    for (const Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich, Confidence::Offen})
        s[QStringLiteral("steering.pending.") + SteeringEngine::confidenceLabel(confidence).toLower()] = text::number(
            qint64(SteeringSlices::pending(confidence, rows, now).size()));
    s[QStringLiteral("steering.builds")] = text::number(steering.steeringBuilds());
    // Either mark is enough, and a row with both counts once.
    const auto decided = std::count_if(
        rows.begin(), rows.end(), [&](const SteeringItem& row) { return row.legacyDecided || row.hasDecision(now); });
    s[QStringLiteral("steering.decided")] = text::number(qint64(decided));
    s[QStringLiteral("steering.active")] = text::number(qint64(SteeringSlices::active(rows, now).size()));
    s[QStringLiteral("steering.readyToArchive")] = text::number(qint64(SteeringSlices::readyToArchive(rows).size()));
    s[QStringLiteral("steering.today")] = names(SteeringSlices::dailyQueue(rows, 3, now));
    Rows inProgress;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(inProgress),
                 [&](const SteeringItem& row) { return row.inProgress(now); });
    s[QStringLiteral("inProgress.names")] = names(inProgress);
}

// Keys are built from the project's name, so of two rows with the same name the later one's line
// remains.
void itemLines(QMap<QString, QString>& s, const SteeringRowCache& steering)
{
    for (const SteeringItem& row : steering.steeringItems()) {
        const SteeringEngine::Proposal& proposal = row.proposal;
        // The decision is printed whenever the row holds one, without asking hasDecision, whereas
        // the decided total does ask. The two can therefore differ for a decision that hasDecision
        // doesn't count at that moment.
        s[QStringLiteral("steering.") + row.name] = QStringLiteral("proposal=") + enumToString(proposal.verdict)
            + QStringLiteral(" conf=") + SteeringEngine::confidenceLabel(proposal.confidence) + QStringLiteral(" rule=")
            + proposal.rule + QStringLiteral(" into=") + text::text(proposal.mergeInto) + QStringLiteral(" decision=")
            + (row.decision ? enumToString(row.decision->verdict) : text::absent) + QStringLiteral(" why=")
            + proposal.reasons.join(QStringLiteral(" · "));
    }
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions keep this pointer, so the store must outlive the map returned here.
    WibbeltStore* reached = &store;
    // Each writes decisions into the ledger and the projects' records, and answers once written.
    auto written = [reached](QCoro::Task<ActionResult> (*run)(WibbeltStore*, Parameters)) {
        // The inner lambda is not a coroutine itself: it calls one that takes the pointer and the
        // parameters by value. The running action thus owns copies in its own frame and doesn't
        // depend on the closure that started it.
        return BridgeAction{ActionClass::changesData,
                            [reached, run](Parameters parameters) { return run(reached, std::move(parameters)); }};
    };
    return {{QStringLiteral("steeringAccept"), written(steeringAccept)},
            {QStringLiteral("steeringDecide"), written(steeringDecide)},
            {QStringLiteral("steeringUndo"), written(steeringUndo)}};
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    // Without a steering slice no keys are written at all, so a reader can tell absent steering
    // from steering with zero counts.
    const auto* steering = store.findSlice<SteeringStore>();
    if (!steering)
        return;
    counts(snapshot, steering->rows(), now);
    // After the counts, so that a project named like a fixed steering key replaces it.
    itemLines(snapshot, steering->rows());
}

} // namespace

} // namespace tavrin::SteeringBridge

namespace tavrin {

// A const object at namespace scope is private to its source unit by default; the extern
// declaration in the included header is what makes this one visible to others.
const BridgeFeature steeringBridge{&SteeringBridge::all, &SteeringBridge::writeKeys};

} // namespace tavrin
