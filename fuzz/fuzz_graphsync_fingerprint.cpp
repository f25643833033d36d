// The graph sync fingerprint file through its reader. A fingerprint that reads is written and
// read again to an equal one.

#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprint.h"
#include "common/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::runapp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GraphSyncStateFingerprint fingerprint;
    try {
        fingerprint = GraphSyncStateFingerprint::fromBytes(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    if (!(GraphSyncStateFingerprint::fromBytes(fingerprint.toBytes()) == fingerprint))
        std::abort(); // a fingerprint that does not survive its own file
    return 0;
}
