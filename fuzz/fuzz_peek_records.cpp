// Transcript lines through the session peek's skimmer: it validates a line as JSON by hand, so
// both of its details accept exactly the same lines, and what it takes Qt's JSON reader reads
// alike.

#include "Tavrin/Usage/PeekRecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

std::optional<QString> textMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PeekRecord> full = PeekRecord::read(line);
    const std::optional<PeekRecord> ids = PeekRecord::read(line, PeekRecord::Detail::toolIds);
    if (full.has_value() != ids.has_value())
        std::abort();
    // Every line the skimmer takes, Qt's JSON reader takes as an object too, with the same type,
    // time stamp and side-chain mark; on valid UTF-8 only (the skimmer reads invalid UTF-8 inside
    // strings as U+FFFD). Qt takes more than JSON allows (raw control characters, unknown escapes),
    // so the other way round is no rule. A number beyond a double's range (5E1111…) is JSON, but
    // Qt refuses it; the skimmer never reads numbers' values, so such a line is no fault of it.
    if (full && !QString::fromUtf8(line).contains(QChar::ReplacementCharacter)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
        if (error.error == QJsonParseError::IllegalNumber)
            return 0;
        if (error.error != QJsonParseError::NoError || !document.isObject())
            std::abort();
        const QJsonObject object = document.object();
        if (full->type != textMember(object, "type") || full->timestamp != textMember(object, "timestamp")
            || full->sidechain != (object.value(QLatin1StringView("isSidechain")) == QJsonValue(true)))
            std::abort();
    }
    return 0;
}
