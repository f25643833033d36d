// The idea service's replies to the client's calls, as any body under any status: every call
// gives its value or a MirevoFailure, never another error; a failure's message is short and
// never shows the token the call carried, and an account's name is cut to what a page shows.
// The first byte picks the status.

#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Ideas/MirevoFailure.h"
#include "common/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int statuses[] = {0, 200, 201, 204, 302, 307, 400, 401, 404, 428, 500, 503};
    const int status = statuses[data[0] % (sizeof(statuses) / sizeof(statuses[0]))];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const MirevoClient client(QStringLiteral("http://127.0.0.1:1"), [&](const MirevoCall&) {
        return MirevoReply{body, status};
    });
    const QString token = QStringLiteral("fuzz-token-5e1");
    const auto call = [&token](const auto& run) {
        try {
            run();
        } catch (const MirevoFailure& failure) {
            if (failure.message().isEmpty() || failure.message().contains(token)
                || text::graphemeCount(failure.message()) > 301)
                std::abort();
        }
    };
    call([&] { (void)client.startDevice(QStringLiteral("Tavrin on fuzz")); });
    call([&] { (void)client.token(QStringLiteral("d")); });
    call([&] {
        if (text::graphemeCount(client.me(token)) > 101)
            std::abort();
    });
    call([&] { (void)client.tool(QStringLiteral("get_idea"), {}, token); });
    call([&] { (void)MirevoClient::editUrl(QString::fromUtf8(body)); });
    return 0;
}
