/*
 * Converts the feature register between JSON and its structs, each type reading and writing under
 * the same keys. Decoding runs from the document down: it asks for the application, the areas and
 * the features, and a feature in turn for its location, proof and hint. Optional fields stay empty
 * optionals instead of taking a default. Lists of texts are read as vectors and then copied, in
 * order, into the QStringList the structs hold.
 */
#include "PelorKit/PelorRegister.h"

#include "common/Json.h"
#include "common/JsonMaps.h"

namespace tavrin {

namespace {

using json::ObjectReader;
using json::ObjectWriter;

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// Absent and null both give no map; any other value goes to the decoder. The place lookup in
// PelorLibrary treats no map and an empty map alike.
std::optional<QMap<QString, QString>> optionalMap(const ObjectReader& reader, const QString& name)
{
    const QJsonValue value = reader.object().value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return json::decodeMap<QString>(value, name);
}

} // namespace

PelorRegister::App PelorRegister::App::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    // The braces fill the members by position, so this order must follow the declaration in App.
    // The first three are all QString, and a swap would still compile.
    return {r.required<QString>(key("id")), r.required<QString>(key("name")), r.required<QString>(key("version")),
            r.optional<QString>(key("language"))};
}

QJsonObject PelorRegister::App::toJson() const
{
    return ObjectWriter()
        .set(key("id"), id)
        .set(key("name"), name)
        .set(key("version"), version)
        .set(key("language"), language)
        .object();
}

PelorRegister::Area PelorRegister::Area::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    // Filled by position as well: id first, then name.
    return {r.required<QString>(key("id")), r.required<QString>(key("name"))};
}

QJsonObject PelorRegister::Area::toJson() const
{
    return ObjectWriter().set(key("id"), id).set(key("name"), name).object();
}

PelorRegister::Location PelorRegister::Location::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    Location location;
    location.route = r.required<QString>(key("route"));
    location.params = optionalMap(r, key("params"));
    location.path = r.required<QString>(key("path"));
    return location;
}

QJsonObject PelorRegister::Location::toJson() const
{
    ObjectWriter writer;
    writer.set(key("route"), route);
    // An empty optional must not be dereferenced, and skipping it leaves the key out. Params read
    // as null are therefore written as no key at all.
    if (params)
        writer.set(key("params"), json::encodeMap(*params));
    return writer.set(key("path"), path).object();
}

PelorRegister::Proof PelorRegister::Proof::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    Proof proof;
    // An empty array gives a list that is set but empty, which toJson() writes back as an array;
    // an absent one leaves tests unset.
    if (const auto tests = r.optional<std::vector<QString>>(key("tests")))
        proof.tests = QStringList(tests->begin(), tests->end());
    proof.smoke = r.optional<QString>(key("smoke"));
    return proof;
}

QJsonObject PelorRegister::Proof::toJson() const
{
    ObjectWriter writer;
    if (tests)
        writer.set(key("tests"), QJsonArray::fromStringList(*tests));
    return writer.set(key("smoke"), smoke).object();
}

PelorRegister::Hint PelorRegister::Hint::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    // Situation, text and action by position, as Hint declares them.
    return {r.required<QString>(key("situation")), r.required<QString>(key("text")),
            r.optional<QString>(key("action"))};
}

QJsonObject PelorRegister::Hint::toJson() const
{
    return ObjectWriter().set(key("situation"), situation).set(key("text"), text).set(key("action"), action).object();
}

namespace {

QStringList requiredTexts(const ObjectReader& r, const QString& name)
{
    const auto texts = r.required<std::vector<QString>>(name);
    return QStringList(texts.begin(), texts.end());
}

// Keeps "no list" apart from "an empty list", so that Feature::toJson() can leave out the one and
// write the other.
std::optional<QStringList> optionalTexts(const ObjectReader& r, const QString& name)
{
    const auto texts = r.optional<std::vector<QString>>(name);
    return texts ? std::optional(QStringList(texts->begin(), texts->end())) : std::nullopt;
}

} // namespace

// Members are assigned by name, so the sequence need not follow the struct; it decides which of
// several broken fields is met first.
PelorRegister::Feature PelorRegister::Feature::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    Feature feature;
    feature.id = r.required<QString>(key("id"));
    feature.name = r.required<QString>(key("name"));
    // Taken as written, without a look at the register's areas; PelorLibrary::features(area)
    // compares it with the text it is given.
    feature.area = r.required<QString>(key("area"));
    feature.benefit = r.required<QString>(key("benefit"));
    feature.when = optionalTexts(r, key("when"));
    feature.keywords = requiredTexts(r, key("keywords"));
    feature.location = r.required<Location>(key("location"));
    feature.proof = r.required<Proof>(key("proof"));
    feature.claims = requiredTexts(r, key("claims"));
    feature.tier = r.optional<QString>(key("tier"));
    feature.status = r.required<QString>(key("status"));
    // Has to be spelled exactly like the application version to count as new, since
    // PelorLibrary::isNew() compares the two texts.
    feature.since = r.required<QString>(key("since"));
    feature.hint = r.optional<Hint>(key("hint"));
    return feature;
}

QJsonObject PelorRegister::Feature::toJson() const
{
    ObjectWriter writer;
    writer.set(key("id"), id).set(key("name"), name).set(key("area"), area).set(key("benefit"), benefit);
    // Breaks the chain because the list needs converting to an array, which is possible only when
    // it is set.
    if (when)
        writer.set(key("when"), QJsonArray::fromStringList(*when));
    return writer.set(key("keywords"), QJsonArray::fromStringList(keywords))
        .set(key("location"), location)
        .set(key("proof"), proof)
        .set(key("claims"), QJsonArray::fromStringList(claims))
        .set(key("tier"), tier)
        .set(key("status"), status)
        .set(key("since"), since)
        .set(key("hint"), hint)
        .object();
}

PelorRegister PelorRegister::fromJson(const QJsonValue& value)
{
    const ObjectReader r(value);
    PelorRegister document;
    // Kept for toJson() to write back; how the rest is read does not depend on it.
    document.schemaVersion = r.required<qint64>(key("schema_version"));
    document.app = r.required<App>(key("app"));
    document.areas = r.required<std::vector<Area>>(key("areas"));
    // The array's order becomes the register order, which PelorLibrary falls back on between
    // features of equal score and name key.
    document.features = r.required<std::vector<Feature>>(key("features"));
    return document;
}

QJsonObject PelorRegister::toJson() const
{
    return ObjectWriter()
        .set(key("schema_version"), schemaVersion)
        .set(key("app"), app)
        .set(key("areas"), areas)
        .set(key("features"), features)
        .object();
}

} // namespace tavrin
