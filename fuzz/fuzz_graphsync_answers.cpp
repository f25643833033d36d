// The sync service's answer bodies through the graph sync client's record readers: the first
// byte picks the record. A record that reads is written and read again to the same object, and
// a payload's canonical text, read as JSON, gives the same text again.

#include "HarniskRunApp/GraphSync/GraphSyncAckResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncCompareResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncCreateProjectResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncListInstancesResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncListProjectsResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncPullResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncRegisterInstanceResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadResponse.h"
#include "common/Json.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

template <typename R>
void roundTrip(const QJsonObject& object)
{
    R record;
    try {
        record = R::fromJson(object);
    } catch (const json::DecodeError&) {
        return;
    }
    const QJsonObject written = record.toJson();
    if (R::fromJson(written).toJson() != written)
        std::abort(); // a record that does not read back as written
}

void canonicalIsStable(const QJsonValue& value)
{
    const QByteArray text = GraphSyncJsonValue::fromJson(value).canonicalJsonString();
    const QJsonDocument again = QJsonDocument::fromJson("[" + text + "]");
    if (!again.isArray() || GraphSyncJsonValue::fromJson(again.array().at(0)).canonicalJsonString() != text)
        std::abort(); // canonical text that is no JSON, or not a fixed point
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QJsonObject object;
    try {
        object = json::parseObject(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    switch (data[0] % 10) {
    case 0:
        roundTrip<GraphSyncCreateProjectResponse>(object);
        break;
    case 1:
        roundTrip<GraphSyncListProjectsResponse>(object);
        break;
    case 2:
        roundTrip<GraphSyncRegisterInstanceResponse>(object);
        break;
    case 3:
        roundTrip<GraphSyncListInstancesResponse>(object);
        break;
    case 4:
        roundTrip<GraphSyncUploadResponse>(object);
        break;
    case 5:
        roundTrip<GraphSyncPullResponse>(object);
        break;
    case 6:
        roundTrip<GraphSyncAckResponse>(object);
        break;
    case 7:
        roundTrip<GraphSyncStateResponse>(object);
        break;
    case 8:
        roundTrip<GraphSyncCompareResponse>(object);
        break;
    default:
        canonicalIsStable(object);
    }
    return 0;
}
