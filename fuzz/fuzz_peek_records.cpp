// Transcript lines through the session peek's skimmer: it validates a line as JSON by hand, so
// both of its details accept exactly the same lines, and every line Qt's JSON reader takes as an
// object it takes too, with the same type, time stamp and side-chain mark.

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
    // Qt's reader, on valid UTF-8 only: the skimmer reads invalid UTF-8 inside strings as U+FFFD.
    if (!QString::fromUtf8(line).contains(QChar::ReplacementCharacter) && !line.contains('\0')) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            const QJsonObject object = document.object();
            if (!full || full->type != textMember(object, "type") || full->timestamp != textMember(object, "timestamp")
                || full->sidechain != (object.value(QLatin1StringView("isSidechain")) == QJsonValue(true)))
                std::abort();
        }
    }
    return 0;
}
