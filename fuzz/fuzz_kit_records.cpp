// A stored record of the beta-testing kit (the outbox's order and rows, the crash cache and the
// crash log, the device id, the phone record, the raw metrics) and an answer of the tester
// service that the local state reads (the profile, the phone link, a refusal's body, a captured
// request), each through its reader. What reads is written back and read again unchanged; the
// outbox's order yields only distinct ids of the lower-case UUID form, which become storage keys.

#include "QuillonKit/Access/QVNAppLink.h"
#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Crash/CachedCrash.h"
#include "QuillonKit/Crash/CrashCache.h"
#include "QuillonKit/Crash/CrashLogLines.h"
#include "QuillonKit/Outbox/OutboxFiles.h"
#include "QuillonKit/Outbox/OutboxRow.h"
#include "QuillonKit/Reports/NetworkCaptureEntry.h"
#include "QuillonKit/Storage/PersistedDeviceId.h"
#include "QuillonKit/Storage/PersistedPhone.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/PhoneProfileResponse.h"
#include "common/Json.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

template <typename Record, typename Read, typename Write>
void roundTrips(const QJsonValue& value, Read read, Write write)
{
    try {
        const Record record = read(value);
        if (read(std::invoke(write, record)) != record)
            std::abort(); // a record that changes when written back
    } catch (const json::DecodeError&) {
    }
}

template <typename Record>
void decodes(const QJsonValue& value)
{
    try {
        Record::fromJson(value);
    } catch (const json::DecodeError&) {
    }
}

void readsQueue(const QByteArray& bytes)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    try {
        const QStringList ids = OutboxFiles::decodeQueue(bytes);
        if (QSet<QString>(ids.begin(), ids.end()).size() != ids.size())
            std::abort();
        for (const QString& id : ids)
            if (!form.match(id).hasMatch())
                std::abort(); // an id that could name another key
    } catch (const json::DecodeError&) {
    }
}

void readsCrashes(const QByteArray& bytes)
{
    try {
        CrashCache::decodeList(bytes);
    } catch (const json::DecodeError&) {
    }
    if (const auto lines = parseCrashLog(bytes))
        for (const CrashLogLine& line : *lines)
            if (line.summary.contains(u'\n') || line.summary.contains(u'\t') || line.details.contains(u'\n'))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readsQueue(bytes);
    readsCrashes(bytes);
    gateErrors::fromBody(QString::fromUtf8(bytes));
    QJsonValue value;
    try {
        value = json::parseValue(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    roundTrips<OutboxRow>(value, &OutboxRow::fromStoredJson, &OutboxRow::toStoredJson);
    roundTrips<CachedCrash>(value, &CachedCrash::fromJson, &CachedCrash::toJson);
    roundTrips<PersistedDeviceId>(value, &PersistedDeviceId::fromJson, &PersistedDeviceId::toJson);
    roundTrips<PersistedPhone>(value, &PersistedPhone::fromJson, &PersistedPhone::toJson);
    roundTrips<RawMetrics>(value, &RawMetrics::fromJson, &RawMetrics::toJson);
    roundTrips<NetworkCaptureEntry>(value, &NetworkCaptureEntry::fromJson, &NetworkCaptureEntry::toJson);
    decodes<PhoneProfileResponse>(value);
    decodes<QVNAppLink>(value);
    decodes<SessionMetrics>(value);
    return 0;
}
