/*
 * Builds, converts, compares and hashes immutable JSON trees. The factories put scalars straight
 * into the payload and texts, lists and members behind shared pointers to const data. fromVariant
 * and fromJson recurse through those factories, so each object they build is sorted and rid of
 * equivalent keys by object(). The readers return a neutral value when the kind does not match,
 * which is why the converters, equality and qHash switch on kind() first.
 */
#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"

#include "HarniskRunApp/GraphSync/GraphSyncCanonicalJson.h"
#include "HarniskRunApp/GraphSync/GraphSyncJsonError.h"
#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace tavrin::runapp {

namespace {

// Returned by reference from elements() and members() for values of another kind, so callers can
// loop without checking the kind.
const GraphSyncJsonValue::Elements noElements;
const GraphSyncJsonValue::Members noMembers;

} // namespace

GraphSyncJsonValue GraphSyncJsonValue::boolean(bool value)
{
    return GraphSyncJsonValue(Payload(value));
}

GraphSyncJsonValue GraphSyncJsonValue::number(double value)
{
    return GraphSyncJsonValue(Payload(value));
}

GraphSyncJsonValue GraphSyncJsonValue::string(QString value)
{
    // Encoded before the text is moved from on the next line.
    QByteArray utf8 = value.toUtf8();
    return GraphSyncJsonValue(Payload(std::make_shared<const Text>(Text{std::move(value), std::move(utf8)})));
}

GraphSyncJsonValue GraphSyncJsonValue::array(Elements elements)
{
    return GraphSyncJsonValue(Payload(std::make_shared<const Elements>(std::move(elements))));
}

// Sorts the members by their NFC key bytes and drops later equivalents. Equality and hashing rely
// on this order, since they walk the members in sequence.
GraphSyncJsonValue GraphSyncJsonValue::object(std::vector<std::pair<QString, GraphSyncJsonValue>> members)
{
    Members sorted;
    sorted.reserve(members.size());
    for (auto& [key, value] : members) {
        // Both byte forms must be made before the key is moved into the member.
        QByteArray keyUtf8 = key.toUtf8();
        QByteArray order = graphsync::orderKey(key);
        sorted.push_back(Member{std::move(key), std::move(keyUtf8), std::move(order), std::move(value)});
    }
    // Stable, so that of two equivalent keys the first stays in front and is the one kept.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Member& left, const Member& right) { return left.order < right.order; });
    // std::unique compares neighbours, so it needs the sort above. Given U+00E9 with value 1, then
    // "e" plus U+0301 with value 2, both have the same order bytes and the member with value 1
    // stays.
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Member& left, const Member& right) { return left.order == right.order; }),
                 sorted.end());
    return GraphSyncJsonValue(Payload(std::make_shared<const Members>(std::move(sorted))));
}

GraphSyncJsonValue GraphSyncJsonValue::fromVariant(const QVariant& tree)
{
    const int type = tree.metaType().id();
    switch (type) {
    // An invalid QVariant and one holding nullptr both become null.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::QVariantMap: {
        const QVariantMap map = tree.toMap();
        std::vector<std::pair<QString, GraphSyncJsonValue>> members;
        members.reserve(size_t(map.size()));
        for (auto it = map.begin(); it != map.end(); ++it)
            members.emplace_back(it.key(), fromVariant(it.value()));
        return object(std::move(members));
    }
    case QMetaType::QVariantHash: {
        const QVariantHash map = tree.toHash();
        std::vector<std::pair<QString, GraphSyncJsonValue>> members;
        members.reserve(size_t(map.size()));
        // The hash yields its entries in no fixed order; object() sorts them.
        for (auto it = map.begin(); it != map.end(); ++it)
            members.emplace_back(it.key(), fromVariant(it.value()));
        return object(std::move(members));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // toList also turns a QStringList into a list of string variants, so both types share this
        // path.
        const QVariantList list = tree.toList();
        Elements elements;
        elements.reserve(size_t(list.size()));
        for (const QVariant& element : list)
            elements.push_back(fromVariant(element));
        return array(std::move(elements));
    }
    case QMetaType::QString:
        return string(tree.toString());
    case QMetaType::Bool:
        return boolean(tree.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // Integers are rounded to the nearest double beyond 2^53: 9007199254740993 becomes
        // 9007199254740992.
        return number(tree.toDouble());
    case QMetaType::QJsonValue:
        return fromJson(tree.toJsonValue());
    default:
        throw GraphSyncJsonError(QString::fromUtf8(tree.metaType().name()));
    }
}

GraphSyncJsonValue GraphSyncJsonValue::fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        std::vector<std::pair<QString, GraphSyncJsonValue>> members;
        members.reserve(size_t(object.size()));
        for (auto it = object.begin(); it != object.end(); ++it)
            members.emplace_back(it.key(), fromJson(it.value()));
        // Qualified because the local variable named object hides the factory.
        return GraphSyncJsonValue::object(std::move(members));
    }
    case QJsonValue::Array: {
        const QJsonArray list = json.toArray();
        Elements elements;
        elements.reserve(size_t(list.size()));
        for (const QJsonValue& element : list)
            elements.push_back(fromJson(element));
        return array(std::move(elements));
    }
    case QJsonValue::String:
        return string(json.toString());
    case QJsonValue::Double:
        return number(json.toDouble());
    case QJsonValue::Bool:
        return boolean(json.toBool());
    case QJsonValue::Null:
    // Undefined has no form of its own here and becomes null, so the two cannot be told apart
    // afterwards.
    case QJsonValue::Undefined:
        return {};
    }
    return {};
}

// Builds a tree that fromVariant can read back. Objects come out as QVariantMap, which sorts keys
// by UTF-16 units, so its order can differ from members() for characters beyond U+FFFF.
QVariant GraphSyncJsonValue::toVariant() const
{
    switch (kind()) {
    case Kind::object: {
        QVariantMap map;
        for (const Member& member : members())
            map.insert(member.key, member.value.toVariant());
        return map;
    }
    case Kind::array: {
        QVariantList list;
        for (const GraphSyncJsonValue& element : elements())
            list.append(element.toVariant());
        return list;
    }
    case Kind::string:
        return toString();
    case Kind::number:
        return toDouble();
    case Kind::boolean:
        return toBool();
    case Kind::null:
        break;
    }
    // A variant holding nullptr rather than an invalid one, so null stays a value; fromVariant
    // maps it back to null.
    return QVariant::fromValue(nullptr);
}

QJsonValue GraphSyncJsonValue::toJson() const
{
    switch (kind()) {
    case Kind::object: {
        QJsonObject object;
        for (const Member& member : members())
            object.insert(member.key, member.value.toJson());
        return object;
    }
    case Kind::array: {
        QJsonArray list;
        for (const GraphSyncJsonValue& element : elements())
            list.append(element.toJson());
        return list;
    }
    case Kind::string:
        return toString();
    case Kind::number:
        // Checked here because Qt would write NaN or an infinity as null, silently changing the
        // value. The throw leaves the whole recursion, so one such number deep in a tree fails the
        // entire conversion.
        if (!std::isfinite(toDouble()))
            throw GraphSyncJsonError(QStringLiteral("non-finite number"));
        return toDouble();
    case Kind::boolean:
        return toBool();
    case Kind::null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

GraphSyncJsonValue::Kind GraphSyncJsonValue::kind() const
{
    // The numbers are positions in the Payload variant, so reordering its alternatives means
    // changing these cases too. Index 0, the monostate, falls to the default and reads as null.
    switch (m_payload.index()) {
    case 1:
        return Kind::boolean;
    case 2:
        return Kind::number;
    case 3:
        return Kind::string;
    case 4:
        return Kind::array;
    case 5:
        return Kind::object;
    default:
        return Kind::null;
    }
}

// Reads without converting: any kind other than boolean gives false, so number 1 gives false as
// well.
bool GraphSyncJsonValue::toBool() const
{
    const bool* value = std::get_if<bool>(&m_payload);
    return value && *value;
}

// Gives 0.0 for other kinds; the string "12" is not parsed.
double GraphSyncJsonValue::toDouble() const
{
    const double* value = std::get_if<double>(&m_payload);
    return value ? *value : 0.0;
}

QString GraphSyncJsonValue::toString() const
{
    const auto* text = std::get_if<std::shared_ptr<const Text>>(&m_payload);
    return text ? (*text)->text : QString();
}

const QByteArray& GraphSyncJsonValue::utf8() const
{
    // Static, so that the returned reference stays valid when there is no text.
    static const QByteArray none;
    const auto* text = std::get_if<std::shared_ptr<const Text>>(&m_payload);
    return text ? (*text)->utf8 : none;
}

// The reference points into the shared list, so it holds as long as some copy of this value does.
const GraphSyncJsonValue::Elements& GraphSyncJsonValue::elements() const
{
    const auto* list = std::get_if<std::shared_ptr<const Elements>>(&m_payload);
    return list ? **list : noElements;
}

const GraphSyncJsonValue::Members& GraphSyncJsonValue::members() const
{
    const auto* map = std::get_if<std::shared_ptr<const Members>>(&m_payload);
    return map ? **map : noMembers;
}

QByteArray GraphSyncJsonValue::canonicalJsonString() const
{
    return GraphSyncCanonicalJson::stringify(*this);
}

bool operator==(const GraphSyncJsonValue& left, const GraphSyncJsonValue& right)
{
    using Kind = GraphSyncJsonValue::Kind;
    // Kinds are not converted to each other: number 0 and boolean false differ, as do an empty
    // array and an empty object.
    if (left.kind() != right.kind())
        return false;
    switch (left.kind()) {
    case Kind::object: {
        const auto& a = left.members();
        const auto& b = right.members();
        // The form with both end iterators also compares the lengths, so an object with extra
        // members is unequal.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const GraphSyncJsonValue::Member& x, const GraphSyncJsonValue::Member& y) {
                              // Compares the NFC bytes instead of the stored keys, so two
                              // spellings of one key match.
                              return x.order == y.order && x.value == y.value;
                          });
    }
    case Kind::array:
        return left.elements() == right.elements();
    case Kind::string:
        return graphsync::orderKey(left.toString()) == graphsync::orderKey(right.toString());
    case Kind::number:
        // NaN differs from itself, so a tree containing NaN is unequal even to its own copy.
        return left.toDouble() == right.toDouble();
    case Kind::boolean:
        return left.toBool() == right.toBool();
    case Kind::null:
        return true;
    }
    return false;
}

size_t qHash(const GraphSyncJsonValue& value, size_t seed)
{
    using Kind = GraphSyncJsonValue::Kind;
    // Separates values whose contents add nothing more, such as null, an empty array and an empty
    // object.
    seed = qHashMulti(seed, int(value.kind()));
    switch (value.kind()) {
    case Kind::object:
        // The members are in canonical order whatever order they were given in.
        for (const GraphSyncJsonValue::Member& member : value.members())
            seed = qHashMulti(seed, member.order, qHash(member.value));
        return seed;
    case Kind::array:
        // Each element is mixed into the running seed, so the position of an element counts, as it
        // does in ==.
        for (const GraphSyncJsonValue& element : value.elements())
            seed = qHashMulti(seed, qHash(element));
        return seed;
    case Kind::string:
        // Hashes the same NFC bytes that == compares; hashing the stored text would give equal
        // strings different hashes.
        return qHashMulti(seed, graphsync::orderKey(value.toString()));
    case Kind::number:
        // -0.0 == 0 is true, so both zeros are hashed as 0.0, matching their equality.
        return qHashMulti(seed, value.toDouble() == 0 ? 0.0 : value.toDouble());
    case Kind::boolean:
        return qHashMulti(seed, value.toBool());
    case Kind::null:
        break;
    }
    return seed;
}

} // namespace tavrin::runapp
