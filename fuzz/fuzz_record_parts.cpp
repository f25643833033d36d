// Texts through the count of a JSON text's parts that bounds what a record's parse may cost: it
// counts no further than its limit asks, and a document Qt's reader makes of the text never holds
// more values than the count allows.

#include "common/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

qsizetype valuesIn(const QJsonValue& value)
{
    qsizetype count = 1;
    if (value.isArray())
        for (const QJsonValue& item : value.toArray())
            count += valuesIn(item);
    if (value.isObject())
        for (const QJsonValue& member : value.toObject())
            count += valuesIn(member);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype all = json::partCount(bytes, bytes.size());
    // Each part begins at one byte of its own.
    if (all > bytes.size())
        std::abort();
    // A limit stops the count one part past it.
    for (const qsizetype limit : {qsizetype(0), qsizetype(1), all / 2, all})
        if (json::partCount(bytes, limit) != std::min(all, limit + 1))
            std::abort();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QJsonValue top = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (valuesIn(top) > all + 1)
        std::abort();
    return 0;
}
