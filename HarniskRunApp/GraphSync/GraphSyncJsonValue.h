#pragma once

// The JSON value a synchronised row carries: object, array, string, number (always a double),
// boolean or null. Values are immutable trees shared between copies, so copying is cheap and a
// copy never changes with another. Object members are kept in their canonical order (keys by
// the Unicode scalars of their NFC form); of two canonically equivalent keys the first is kept.

#include "common/Json.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin::runapp {

class GraphSyncJsonValue final {
public:
    enum class Kind { object, array, string, number, boolean, null };
    struct Member;
    using Members = std::vector<Member>;
    using Elements = std::vector<GraphSyncJsonValue>;

    GraphSyncJsonValue() = default; // null
    static GraphSyncJsonValue boolean(bool value);
    static GraphSyncJsonValue number(double value);
    static GraphSyncJsonValue string(QString value);
    static GraphSyncJsonValue array(Elements elements);
    static GraphSyncJsonValue object(std::vector<std::pair<QString, GraphSyncJsonValue>> members);

    // A loosely typed tree (maps, lists, texts, numbers, booleans and null variants, as a
    // QVariant holds what a JSON reader gives). Throws GraphSyncJsonError, naming the type,
    // when any value in it is of another kind; nothing is returned then.
    static GraphSyncJsonValue fromVariant(const QVariant& tree);
    // A parsed JSON value; every such value has a form here.
    static GraphSyncJsonValue fromJson(const QJsonValue& json);
    // A record through its own JSON form (json::encode); integers beyond 2^53 lose precision.
    template <json::Encodable Record>
    static GraphSyncJsonValue fromRecord(const Record& record)
    {
        return fromJson(json::encode(record));
    }

    QVariant toVariant() const;
    // Throws GraphSyncJsonError when the tree holds a number JSON cannot write (NaN, infinite).
    QJsonValue toJson() const;

    Kind kind() const;
    bool toBool() const;
    double toDouble() const;
    QString toString() const;
    const Elements& elements() const; // empty unless an array
    const Members& members() const; // empty unless an object; in canonical order

    // The canonical text (GraphSyncCanonicalJson::stringify).
    QByteArray canonicalJsonString() const;

    // Same kind and equal payloads; texts and keys by canonical equivalence, numbers by IEEE
    // equality (0 equals -0, NaN equals nothing).
    friend bool operator==(const GraphSyncJsonValue& left, const GraphSyncJsonValue& right);

private:
    struct Text {
        QString text;
        QByteArray utf8; // as stored, for writing
    };
    using Payload = std::variant<std::monostate, bool, double, std::shared_ptr<const Text>,
                                 std::shared_ptr<const Elements>, std::shared_ptr<const Members>>;
    explicit GraphSyncJsonValue(Payload payload) : m_payload(std::move(payload)) {}

    friend class GraphSyncCanonicalJson;
    const QByteArray& utf8() const;

    Payload m_payload;
};

// Consistent with ==: the kind goes in first, 0 and -0 hash alike, texts by their NFC form, and
// an object's hash does not depend on the order its keys came in.
size_t qHash(const GraphSyncJsonValue& value, size_t seed = 0);

struct GraphSyncJsonValue::Member {
    QString key;
    QByteArray keyUtf8; // the key as stored
    QByteArray order; // UTF-8 of the key's NFC form: byte order is scalar order
    GraphSyncJsonValue value;
};

} // namespace tavrin::runapp
