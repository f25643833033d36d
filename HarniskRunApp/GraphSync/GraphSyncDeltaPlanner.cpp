#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"

#include "HarniskRunApp/GraphSync/GraphSyncDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"
#include "common/Sha256.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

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

// The fingerprint of `rows` whose payload digests are `digests`, position by position; in the
// rows' `order`, their state row order. The digests are moved, not copied.
GraphSyncStateFingerprint fingerprintOf(const std::vector<GraphSyncStateRow>& rows, std::vector<QString>&& digests,
                                        const std::vector<size_t>& order)
{
    GraphSyncStateFingerprint fingerprint;
    fingerprint.rows.reserve(rows.size());
    for (const size_t index : order)
        fingerprint.rows.push_back({rows[index].tableName, rows[index].rowKey, std::move(digests[index])});
    return fingerprint;
}

// Which previous row each current row is compared with, and which previous rows vanished.
struct Matching {
    // By the current rows' positions: the previous row, or none for an insert.
    std::vector<const Row*> previous;
    // The previous rows no current row claimed, by table, then key.
    std::vector<const Row*> vanished;
};

// Both sides walked once in state row order, as `makeFingerprint` writes a fingerprint: each
// previous row checked to follow the one before (no key twice), or nothing. Equal current keys
// come in their own order (the order is stable), so the first of them claims the previous row and
// the others find none.
std::optional<Matching> merged(const std::vector<Row>& before, const std::vector<GraphSyncStateRow>& current,
                               const std::vector<size_t>& order)
{
    const auto inOrder = [&](size_t next) {
        return next == 0
            || graphsync::compareRows(before[next - 1].tableName, before[next - 1].rowKey, before[next].tableName,
                                      before[next].rowKey)
            < 0;
    };
    Matching matching{std::vector<const Row*>(current.size(), nullptr), {}};
    size_t next = 0;
    for (const size_t index : order) {
        const GraphSyncStateRow& row = current[index];
        int against = 1;
        while (next < before.size()
               && (against = graphsync::compareRows(before[next].tableName, before[next].rowKey, row.tableName,
                                                    row.rowKey))
                   < 0) {
            if (!inOrder(next))
                return std::nullopt;
            matching.vanished.push_back(&before[next++]);
        }
        if (next < before.size() && against == 0) {
            if (!inOrder(next))
                return std::nullopt;
            matching.previous[index] = &before[next++];
        }
    }
    for (; next < before.size(); ++next) {
        if (!inOrder(next))
            return std::nullopt;
        matching.vanished.push_back(&before[next]);
    }
    return matching;
}

// For a fingerprint in another order or with a key twice (one read from a file): a map in which
// a later row with a key replaces an earlier one, claimed in the current rows' order.
Matching indexed(const std::vector<Row>& before, const std::vector<GraphSyncStateRow>& current)
{
    QHash<PlanKey, Stored> byKey;
    byKey.reserve(qsizetype(before.size()));
    for (const Row& row : before)
        byKey.insert(planKey(row.tableName, row.rowKey), Stored{&row});
    Matching matching{std::vector<const Row*>(current.size(), nullptr), {}};
    for (size_t index = 0; index < current.size(); ++index) {
        if (const auto found = byKey.find(planKey(current[index].tableName, current[index].rowKey));
            found != byKey.end()) {
            matching.previous[index] = found->row;
            byKey.erase(found);
        }
    }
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
    Sha256 sha;
    std::vector<QString> digests;
    digests.reserve(rows.size());
    for (const GraphSyncStateRow& row : rows)
        digests.push_back(payloadDigest(sha, row.payloadJson));
    return fingerprintOf(rows, std::move(digests), GraphSyncDigest::stateRowOrder(rows));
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
    const std::vector<size_t> order = GraphSyncDigest::stateRowOrder(current);
    std::optional<Matching> walked = merged(before, current, order);
    const Matching matching = walked ? std::move(*walked) : indexed(before, current);
    const QString stamp = changedAt.value_or(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    GraphSyncDeltaPlan plan;
    // Each payload is hashed once, in the rows' own order (where they lie in memory), for the
    // comparison and for the next fingerprint; compared in state row order, in which the
    // previous rows are met in their own order and the next fingerprint is written.
    Sha256 sha;
    std::vector<QString> digests;
    digests.reserve(current.size());
    for (const GraphSyncStateRow& row : current)
        digests.push_back(payloadDigest(sha, row.payloadJson));
    std::vector<std::optional<GraphSyncOperation>> operations(current.size());
    plan.fingerprint.rows.reserve(current.size());
    for (const size_t index : order) {
        const GraphSyncStateRow& row = current[index];
        const Row* was = matching.previous[index];
        if (was == nullptr)
            operations[index] = GraphSyncOperation::insert;
        else if (was->payloadDigest != digests[index])
            operations[index] = GraphSyncOperation::update;
        plan.fingerprint.rows.push_back({row.tableName, row.rowKey, std::move(digests[index])});
    }
    qint64 next = startingClientSeq;
    plan.changes.reserve(std::max(before.size(), current.size()));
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
