// An HTTP answer's header lines as a server sends them, read within their cap on count and size.

#include "common/HttpHeaderLines.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using tavrin::HttpHeaderLines;

namespace {

bool holdsLineEnd(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpHeaderLines headers;
    qsizetype taken = 0;
    // Line by line with their line ends, as libcurl hands them over; nothing more once refused.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        taken += next - at;
        const HttpHeaderLines::Take take = headers.take(QByteArrayView(bytes).sliced(at, next - at));
        at = next;
        if (take == HttpHeaderLines::Take::tooLarge)
            break;
        // What was taken stays within the cap.
        if (taken > HttpHeaderLines::maxBytes || headers.fields().size() > HttpHeaderLines::maxFields)
            __builtin_trap();
    }
    for (const auto& [name, value] : headers.fields())
        if (name.isEmpty() || name.contains(':') || holdsLineEnd(name) || holdsLineEnd(value))
            __builtin_trap();
    if (const std::optional<int> status = headers.status(); status && (*status < 100 || *status > 999))
        __builtin_trap();
    if (const std::optional<qint64> length = headers.contentLength(); length && *length < 0)
        __builtin_trap();
    return 0;
}
