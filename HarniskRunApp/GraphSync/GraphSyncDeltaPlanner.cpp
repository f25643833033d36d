#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"

#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncRowOrder.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"
#include "common/Sha256.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace tavrin::runapp {

namespace {

// A row is known by its pair (table, key), so that no text inside a name can make two rows one;
// each in its NFC form, which is the text itself (no copy) for the usual names.
using PlanKey = std::pair<QString, QString>;

PlanKey planKey(const QString& tableName, const QString& rowKey)
{
    return {graphsync::nfc(tableName), graphsync::nfc(rowKey)};
}

bool plannedBefore(const PlanKey& left, const PlanKey& right)
{
    const int tables = graphsync::compareScalars(left.first, right.first);
    return tables != 0 ? tables < 0 : graphsync::compareScalars(left.second, right.second) < 0;
}

using Row = GraphSyncStateFingerprint::Row;

struct Stored {
    const Row* row;
};

// SHA-256 of the payload text's UTF-8, through one hash context for all rows.
QString payloadDigest(Sha256& sha, const QString& payloadJson)
{
    sha.addUtf8(payloadJson);
    return sha.hexResult();
}

// The rows' texts lie scattered in memory, and a walk that waits for each in turn spends most of
// its time there: each step asks for what a later step reads.
constexpr size_t lookAhead = 8;

void prefetchText(const QString& text)
{
    __builtin_prefetch(text.constData());
}

// Each row's table, key and payload digest in the rows' own order, the payloads hashed through
// one context, and the rows' state row order: the texts are read where they lie in memory, one
// row after the other, each once, and the fingerprint in state row order is then made by moving
// these entries, not by copying the texts again.
std::vector<Row> rowsInListOrder(const std::vector<GraphSyncStateRow>& rows, GraphSyncRowOrder& order)
{
    Sha256 sha;
    std::vector<Row> listed;
    listed.reserve(rows.size());
    order.reserve(rows.size());
    for (size_t index = 0; index < rows.size(); ++index) {
        if (index + 1 < rows.size()) {
            prefetchText(rows[index + 1].tableName);
            prefetchText(rows[index + 1].rowKey);
        }
        const GraphSyncStateRow& row = rows[index];
        order.add(row);
        listed.push_back({row.tableName, row.rowKey, payloadDigest(sha, row.payloadJson)});
    }
    order.sort();
    return listed;
}

// The rows `listed` in state row `order`, moved.
GraphSyncStateFingerprint fingerprintOf(std::vector<Row>&& listed, const std::vector<size_t>& order)
{
    GraphSyncStateFingerprint fingerprint;
    fingerprint.rows.reserve(listed.size());
    for (size_t place = 0; place < order.size(); ++place) {
        if (place + lookAhead < order.size())
            __builtin_prefetch(&listed[order[place + lookAhead]]);
        fingerprint.rows.push_back(std::move(listed[order[place]]));
    }
    return fingerprint;
}

// Which previous row each current row is compared with, and which previous rows vanished.
struct Matching {
    // By the current rows' places in state row order: the previous row, or none for an insert.
    std::vector<const Row*> previous;
    // The previous rows no current row claimed, by table, then key.
    std::vector<const Row*> vanished;
};

// Both sides walked once in state row order, side by side, as `makeFingerprint` writes a
// fingerprint: each previous row checked to follow the one before (no key twice), or nothing. Two
// previous rows that current rows claimed compare as those rows do, from the order's compact keys.
// Equal current keys come in their own order (the order is stable), so the first of them claims
// the previous row and the others find none.
std::optional<Matching> merged(const std::vector<Row>& before, const std::vector<Row>& next,
                               const GraphSyncRowOrder& order)
{
    constexpr size_t unclaimed = std::numeric_limits<size_t>::max();
    // The place of the current row that claimed the previous row before `from`, if one did.
    size_t claimedBefore = unclaimed;
    const auto follows = [&](size_t from, size_t claimant) {
        if (from == 0)
            return true;
        if (claimedBefore != unclaimed && claimant != unclaimed)
            return order.compareAt(claimedBefore, claimant) < 0;
        return graphsync::compareRows(before[from - 1].tableName, before[from - 1].rowKey, before[from].tableName,
                                      before[from].rowKey)
            < 0;
    };
    Matching matching{std::vector<const Row*>(next.size(), nullptr), {}};
    size_t from = 0;
    for (size_t place = 0; place < next.size(); ++place) {
        const Row& row = next[place];
        while (from < before.size()) {
            const int against = graphsync::compareRows(before[from].tableName, before[from].rowKey, row.tableName,
                                                       row.rowKey);
            if (against > 0)
                break;
            const size_t claimant = against == 0 ? place : unclaimed;
            if (!follows(from, claimant))
                return std::nullopt;
            claimedBefore = claimant;
            if (against == 0) {
                matching.previous[place] = &before[from++];
                break;
            }
            matching.vanished.push_back(&before[from++]);
        }
    }
    for (; from < before.size(); ++from) {
        if (!follows(from, unclaimed))
            return std::nullopt;
        claimedBefore = unclaimed;
        matching.vanished.push_back(&before[from]);
    }
    return matching;
}

// For a fingerprint in another order or with a key twice (one read from a file): a map in which
// a later row with a key replaces an earlier one, claimed in the current rows' order.
Matching indexed(const std::vector<Row>& before, const std::vector<GraphSyncStateRow>& current,
                 const std::vector<size_t>& positions)
{
    QHash<PlanKey, Stored> byKey;
    byKey.reserve(qsizetype(before.size()));
    for (const Row& row : before)
        byKey.insert(planKey(row.tableName, row.rowKey), Stored{&row});
    std::vector<const Row*> claimed(current.size(), nullptr);
    for (size_t index = 0; index < current.size(); ++index) {
        if (const auto found = byKey.find(planKey(current[index].tableName, current[index].rowKey));
            found != byKey.end()) {
            claimed[index] = found->row;
            byKey.erase(found);
        }
    }
    Matching matching{std::vector<const Row*>(current.size(), nullptr), {}};
    for (size_t place = 0; place < positions.size(); ++place)
        matching.previous[place] = claimed[positions[place]];
    std::vector<std::pair<PlanKey, const Row*>> vanished;
    vanished.reserve(size_t(byKey.size()));
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
        vanished.emplace_back(it.key(), it->row);
    std::sort(vanished.begin(), vanished.end(),
              [](const auto& left, const auto& right) { return plannedBefore(left.first, right.first); });
    matching.vanished.reserve(vanished.size());
    for (const auto& [key, row] : vanished)
        matching.vanished.push_back(row);
    return matching;
}

} // namespace

GraphSyncStateFingerprint GraphSyncDeltaPlanner::makeFingerprint(const std::vector<GraphSyncStateRow>& rows)
{
    GraphSyncRowOrder order;
    std::vector<Row> listed = rowsInListOrder(rows, order);
    return fingerprintOf(std::move(listed), order.positions());
}

Result<GraphSyncDeltaPlan> GraphSyncDeltaPlanner::planChanges(const std::optional<GraphSyncStateFingerprint>& previous,
                                                              const std::vector<GraphSyncStateRow>& current,
                                                              qint64 startingClientSeq,
                                                              const std::optional<QString>& changedAt)
{
    static const std::vector<Row> none;
    const std::vector<Row>& before = previous ? previous->rows : none;
    // The next fingerprint needs the current rows in state row order anyway; a previous one in
    // that order (as `makeFingerprint` wrote it) is then matched against them in one walk.
    GraphSyncRowOrder order;
    GraphSyncDeltaPlan plan;
    plan.fingerprint = fingerprintOf(rowsInListOrder(current, order), order.positions());
    const std::vector<Row>& rows = plan.fingerprint.rows;
    std::optional<Matching> walked = merged(before, rows, order);
    const Matching matching = walked ? std::move(*walked) : indexed(before, current, order.positions());
    const QString stamp = changedAt.value_or(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    std::vector<std::optional<GraphSyncOperation>> operations(current.size());
    size_t changed = matching.vanished.size();
    for (size_t place = 0; place < rows.size(); ++place) {
        if (place + lookAhead < rows.size()) {
            prefetchText(rows[place + lookAhead].payloadDigest);
            if (const Row* ahead = matching.previous[place + lookAhead])
                prefetchText(ahead->payloadDigest);
        }
        const Row* was = matching.previous[place];
        std::optional<GraphSyncOperation>& operation = operations[order.positions()[place]];
        if (was == nullptr)
            operation = GraphSyncOperation::insert;
        else if (was->payloadDigest != rows[place].payloadDigest)
            operation = GraphSyncOperation::update;
        changed += operation ? 1 : 0;
    }
    qint64 next = startingClientSeq;
    plan.changes.reserve(changed);
    for (size_t index = 0; index < current.size(); ++index) {
        if (!operations[index])
            continue;
        const GraphSyncStateRow& row = current[index];
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(row.payloadJson.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return Result<GraphSyncDeltaPlan>::failure(
                QStringLiteral("%1 %2: %3").arg(row.tableName, row.rowKey, error.errorString()));
        const GraphSyncJsonValue payload = GraphSyncJsonValue::fromJson(
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        plan.changes.push_back({next++, row.tableName, row.rowKey, *operations[index], payload, stamp});
    }
    // What is left vanished: deleted by table, then key, named as the fingerprint stored them.
    for (const Row* row : matching.vanished)
        plan.changes.push_back({next++, row->tableName, row->rowKey, GraphSyncOperation::remove, std::nullopt, stamp});
    return Result<GraphSyncDeltaPlan>::success(std::move(plan));
}

} // namespace tavrin::runapp
