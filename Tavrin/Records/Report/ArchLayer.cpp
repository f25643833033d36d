/*
 * Converts an architecture layer to and from JSON through one table of keys and members, which
 * both directions share, so reading and writing cannot disagree on a key.
 */
#include "Tavrin/Records/Report/ArchLayer.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto archLayerFields = json::fields<ArchLayer>(json::field(u"lbl", &ArchLayer::label),
                                                         json::field(u"mods", &ArchLayer::modules));

} // namespace

ArchLayer ArchLayer::fromJson(const QJsonValue& value)
{
    return archLayerFields.read(value);
}

QJsonObject ArchLayer::toJson() const
{
    return archLayerFields.write(*this);
}

} // namespace tavrin
