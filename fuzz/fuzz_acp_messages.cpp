// An agent's output in arbitrary chunks (fuzz/FuzzChunks.h) through the client's message reader,
// and each message through what the client reads out of it: the answer id, the progress line and
// the answer to a permission request, with and without a write root.

#include "fuzz/FuzzChunks.h"

#include "Tavrin/AI/ACPMessageReader.h"
#include "Tavrin/AI/ACPMessages.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace tavrin;

namespace {

void readOut(const QJsonObject& message)
{
    ACPMessages::requestId(message.value(QLatin1String("id")));
    ACPMessages::progressLine(message);
    const QJsonObject params = message.value(QLatin1String("params")).toObject();
    ACPMessages::permissionAnswer(params, std::nullopt);
    ACPMessages::permissionAnswer(params, QStringLiteral("/nonexistent/fuzz-root"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ACPMessageReader reader;
    fuzz::inChunks(data, size, [&reader](const QByteArray& chunk) {
        reader.append(chunk);
        while (reader.hasLine()) {
            if (const auto message = reader.next())
                readOut(*message);
        }
    });
    return 0;
}
