// Frames the tester service sends over the live link: whatever the bytes, the reader either
// refuses them or gives a request whose replies are JSON objects echoing its request id.

#include "QuillonKit/Live/QVNLiveFrame.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace tavrin::quillon;

namespace {

// Qt's reader drops a U+FEFF inside a key, so the id is compared as it reads back once written.
QJsonValue readBack(const QJsonValue& value)
{
    const QJsonObject holder{{QStringLiteral("v"), value}};
    return QJsonDocument::fromJson(QJsonDocument(holder).toJson(QJsonDocument::Compact))
        .object()
        .value(QStringLiteral("v"));
}

void checkReply(const QVNLiveFrame& frame, const QString& reply)
{
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    if (object.value(QStringLiteral("type")).toString() != frame.replyType())
        std::abort();
    if (object.value(QStringLiteral("requestId")) != readBack(frame.requestId))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVNLiveFrame> frame = QVNLiveFrame::read(bytes);
    if (!frame)
        return 0;
    const QString type = frame->object.value(QStringLiteral("type")).toString();
    if (type != QStringLiteral("snapshot_request") && type != QStringLiteral("action"))
        std::abort();
    checkReply(*frame, frame->replyWith(frame->object));
    checkReply(*frame, frame->replyWithError(QStringLiteral("refused")));
    const QJsonObject unwritable{{QStringLiteral("x"), std::numeric_limits<double>::quiet_NaN()}};
    checkReply(*frame, frame->replyWith(unwritable));
    return 0;
}
