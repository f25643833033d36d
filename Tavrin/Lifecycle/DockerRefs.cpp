/*
 * Converts DockerRefs to and from JSON through one field table.
 */
#include "Tavrin/Lifecycle/DockerRefs.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Reading and writing share these keys, so renaming one makes JSON written under the old key
// unreadable.
constexpr auto dockerRefsFields = json::fields<DockerRefs>(
    json::field(u"label", &DockerRefs::label), json::field(u"name", &DockerRefs::name),
    json::field(u"containers", &DockerRefs::containers), json::field(u"volumes", &DockerRefs::volumes),
    json::field(u"volumesRemovable", &DockerRefs::volumesRemovable));

} // namespace

DockerRefs DockerRefs::fromJson(const QJsonValue& value)
{
    return dockerRefsFields.read(value);
}

QJsonObject DockerRefs::toJson() const
{
    return dockerRefsFields.write(*this);
}

} // namespace tavrin
