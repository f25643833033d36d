#include "HarniskRunApp/DebugJson.h"

#include "common/Json.h"

namespace tavrin::runapp::DebugJson {

QByteArray encode(const QJsonValue& value)
{
    // Outside strings compact JSON holds no "/", so every one is inside a text. Qt's objects
    // keep their keys sorted.
    return json::compact(value).replace("/", "\\/");
}

} // namespace tavrin::runapp::DebugJson
