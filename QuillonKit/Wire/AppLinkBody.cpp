/*
 * Writes the link request's two members, using whatever platform text the struct holds at that
 * moment.
 */
#include "QuillonKit/Wire/AppLinkBody.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject AppLinkBody::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("projectId"), projectId)
        .set(QStringLiteral("platform"), platform)
        .object();
}

} // namespace tavrin::quillon
