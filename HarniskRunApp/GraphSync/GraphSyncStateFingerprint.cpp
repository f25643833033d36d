/*
 * Converts fingerprints between structs, JSON objects and stored bytes, with one field table for a
 * row and one for the whole. The byte forms only wrap the object forms, so a change to a table
 * reaches the stored file too.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprint.h"

#include "common/JsonFields.h"

#include <QJsonDocument>

namespace tavrin::runapp {

namespace {

using Row = GraphSyncStateFingerprint::Row;
constexpr auto fingerprintRowFields = json::fields<Row>(json::field(u"tableName", &Row::tableName),
                                                        json::field(u"rowKey", &Row::rowKey),
                                                        json::field(u"payloadDigest", &Row::payloadDigest));
constexpr auto fingerprintFields = json::fields<GraphSyncStateFingerprint>(
    json::field(u"rows", &GraphSyncStateFingerprint::rows));

} // namespace

Row Row::fromJson(const QJsonValue& value)
{
    return fingerprintRowFields.read(value);
}

QJsonObject Row::toJson() const
{
    return fingerprintRowFields.write(*this);
}

GraphSyncStateFingerprint GraphSyncStateFingerprint::fromJson(const QJsonValue& value)
{
    return fingerprintFields.read(value);
}

GraphSyncStateFingerprint GraphSyncStateFingerprint::fromBytes(const QByteArray& bytes)
{
    return fromJson(json::parseObject(bytes));
}

QJsonObject GraphSyncStateFingerprint::toJson() const
{
    return fingerprintFields.write(*this);
}

QByteArray GraphSyncStateFingerprint::toBytes() const
{
    // QJsonObject keeps its keys sorted, so a row is written as payloadDigest, rowKey, tableName,
    // whatever order the table lists them in.
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

size_t qHash(const GraphSyncStateFingerprint::Row& row, size_t seed)
{
    // Hashes the same three members that the defaulted equality compares, as exact texts: two
    // spellings of one name with the same NFC form are different rows here.
    return qHashMulti(seed, row.tableName, row.rowKey, row.payloadDigest);
}

} // namespace tavrin::runapp
