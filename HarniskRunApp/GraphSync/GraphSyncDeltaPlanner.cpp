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

struct Stored {
    const GraphSyncStateFingerprint::Row* row;
};

// SHA-256 of the payload text's UTF-8, through one hash context for all rows.
QString payloadDigest(Sha256& sha, const QString& payloadJson)
{
    sha.addUtf8(payloadJson);
    return sha.hexResult();
}

// The fingerprint of `rows` whose payload digests are `digests`, position by position.
GraphSyncStateFingerprint fingerprintOf(const std::vector<GraphSyncStateRow>& rows, const std::vector<QString>& digests)
{
    GraphSyncStateFingerprint fingerprint;
    fingerprint.rows.reserve(rows.size());
    for (const size_t index : GraphSyncDigest::stateRowOrder(rows))
        fingerprint.rows.push_back({rows[index].tableName, rows[index].rowKey, digests[index]});
    return fingerprint;
}

} // namespace

GraphSyncStateFingerprint GraphSyncDeltaPlanner::makeFingerprint(const std::vector<GraphSyncStateRow>& rows)
{
    Sha256 sha;
    std::vector<QString> digests;
    digests.reserve(rows.size());
    for (const GraphSyncStateRow& row : rows)
        digests.push_back(payloadDigest(sha, row.payloadJson));
    return fingerprintOf(rows, digests);
}

Result<GraphSyncDeltaPlan> GraphSyncDeltaPlanner::planChanges(const std::optional<GraphSyncStateFingerprint>& previous,
                                                              const std::vector<GraphSyncStateRow>& current,
                                                              qint64 startingClientSeq,
                                                              const std::optional<QString>& changedAt)
{
    QHash<PlanKey, Stored> before;
    if (previous) {
        before.reserve(qsizetype(previous->rows.size()));
        for (const GraphSyncStateFingerprint::Row& row : previous->rows)
            before.insert(planKey(row.tableName, row.rowKey), Stored{&row});
    }
    const QString stamp = changedAt.value_or(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    qint64 next = startingClientSeq;
    GraphSyncDeltaPlan plan;
    plan.changes.reserve(std::max(size_t(before.size()), current.size()));
    // Each payload is hashed once, for the comparison and for the next fingerprint.
    Sha256 sha;
    std::vector<QString> digests;
    digests.reserve(current.size());
    for (const GraphSyncStateRow& row : current) {
        GraphSyncOperation operation = GraphSyncOperation::insert;
        const QString& digest = digests.emplace_back(payloadDigest(sha, row.payloadJson));
        if (const auto found = before.find(planKey(row.tableName, row.rowKey)); found != before.end()) {
            const bool unchanged = found->row->payloadDigest == digest;
            before.erase(found);
            if (unchanged)
                continue;
            operation = GraphSyncOperation::update;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(row.payloadJson.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            return Result<GraphSyncDeltaPlan>::failure(
                QStringLiteral("%1 %2: %3").arg(row.tableName, row.rowKey, error.errorString()));
        const GraphSyncJsonValue payload = GraphSyncJsonValue::fromJson(
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        plan.changes.push_back({next++, row.tableName, row.rowKey, operation, payload, stamp});
    }
    // What is left vanished: deleted by table, then key, named as the fingerprint stored them.
    std::vector<std::pair<PlanKey, const GraphSyncStateFingerprint::Row*>> vanished;
    vanished.reserve(size_t(before.size()));
    for (auto it = before.begin(); it != before.end(); ++it)
        vanished.emplace_back(it.key(), it->row);
    std::sort(vanished.begin(), vanished.end(),
              [](const auto& left, const auto& right) { return plannedBefore(left.first, right.first); });
    for (const auto& [key, row] : vanished)
        plan.changes.push_back({next++, row->tableName, row->rowKey, GraphSyncOperation::remove, std::nullopt, stamp});
    plan.fingerprint = fingerprintOf(current, digests);
    return Result<GraphSyncDeltaPlan>::success(std::move(plan));
}

} // namespace tavrin::runapp
