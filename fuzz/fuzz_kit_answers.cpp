// An answer of the tester service, or the kit's stored sign-in and session, through every reader
// the kit client has for them. A reader either decodes or throws its decode error; a record read
// back from what it wrote is the same.

#include "QuillonKit/KitTime.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/Storage/PersistedSession.h"
#include "QuillonKit/TokenExpiry.h"
#include "QuillonKit/Wire/AnonymousAuthResponse.h"
#include "QuillonKit/Wire/AnyCodable.h"
#include "QuillonKit/Wire/BugReportResponse.h"
#include "QuillonKit/Wire/LoginResponse.h"
#include "QuillonKit/Wire/SessionEnvelope.h"

#include "common/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

template <typename T>
std::optional<T> read(const QJsonValue& value)
{
    try {
        return json::decode<T>(value, {});
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    tokenExpiry::expiresSoon(text, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    kitTime::parseMillisText(text);
    QJsonValue value;
    try {
        value = json::parseValue(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    const AnyCodable any = AnyCodable::fromJson(value);
    if (AnyCodable::fromJson(any.toJson()) != any)
        std::abort(); // a free-form value that changes on its way through
    read<AnonymousAuthResponse>(value);
    read<LoginResponse>(value);
    read<SessionEnvelope>(value);
    read<BugReportResponse>(value);
    if (const auto auth = read<PersistedAuth>(value)) {
        const auto again = read<PersistedAuth>(auth->toJson());
        if (!again || again->accessToken != auth->accessToken || again->testerCode != auth->testerCode)
            std::abort();
    }
    if (const auto session = read<PersistedSession>(value)) {
        const auto again = read<PersistedSession>(session->toJson());
        if (!again || again->id != session->id || again->lastActiveAt != session->lastActiveAt)
            std::abort();
        if (session->lastActiveAt)
            kitTime::parseMillisText(*session->lastActiveAt);
    }
    return 0;
}
