/*
 * Turns one received line into a typed request or into an error text that can be sent back.
 * parse() deals with the JSON syntax and the outer object, then read() checks the members and
 * throws json::DecodeError, which parse() catches and returns as text. Callers thus get decoding
 * errors as a value.
 */
#include "HarniskRunApp/Bridge/BridgeRequest.h"

#include "common/Json.h"
#include "common/JsonMaps.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <array>
#include <utility>

namespace tavrin {

namespace {

using Kind = BridgeRequest::Kind;

// Used in both directions: kindOf() looks up the names in requests and kindName() gives those for
// answers. A new Kind needs a row here and a larger array size.
constexpr std::array<std::pair<Kind, const char*>, 10> kindNames{{
    {Kind::Snapshot, "snapshot"},
    {Kind::Navigate, "navigate"},
    {Kind::Action, "action"},
    {Kind::Screenshot, "screenshot"},
    {Kind::Topology, "topology"},
    {Kind::Coverage, "coverage"},
    {Kind::Explore, "explore"},
    {Kind::Routes, "routes"},
    {Kind::Actions, "actions"},
    {Kind::Info, "info"},
}};

std::optional<Kind> kindOf(const QString& name)
{
    for (const auto& [kind, text] : kindNames) {
        if (name == QLatin1String(text))
            return kind;
    }
    return std::nullopt;
}

BridgeRequest read(const QJsonObject& object)
{
    const json::ObjectReader reader(object);
    const QString requested = reader.required<QString>(QStringLiteral("request"));
    const std::optional<Kind> kind = kindOf(requested);
    if (!kind)
        throw json::DecodeError(QStringLiteral("unknown request: ") + requested);
    BridgeRequest request;
    request.kind = *kind;
    // value() gives undefined for a missing key, which keeps a request without an id apart from
    // one whose id is null.
    request.id = object.value(QStringLiteral("id"));
    if (reader.has(QStringLiteral("parameters")))
        request.parameters = json::decodeMap<QString>(object.value(QStringLiteral("parameters")),
                                                      QStringLiteral("parameters"));
    // Only these kinds need a further member. {"request": "navigate", "route": "home"} gives kind
    // Navigate and name "home". explore is filled for Explore alone, and DebugServer dereferences
    // it on that ground.
    if (*kind == Kind::Navigate)
        request.name = reader.required<QString>(QStringLiteral("route"));
    else if (*kind == Kind::Action)
        request.name = reader.required<QString>(QStringLiteral("action"));
    else if (*kind == Kind::Explore)
        request.explore = reader.required<UITopologyExploreRequest>(QStringLiteral("explore"));
    return request;
}

} // namespace

std::variant<BridgeRequest, QString> BridgeRequest::parse(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON: ") + error.errorString();
    if (!document.isObject())
        return QStringLiteral("a request is a JSON object");
    try {
        return read(document.object());
    } catch (const json::DecodeError& decodeError) {
        return QString::fromUtf8(decodeError.what());
    }
}

QString BridgeRequest::kindName(Kind kind)
{
    for (const auto& [each, text] : kindNames) {
        if (each == kind)
            return QString::fromLatin1(text);
    }
    // Reached only for a Kind without a row in the table.
    return {};
}

} // namespace tavrin
