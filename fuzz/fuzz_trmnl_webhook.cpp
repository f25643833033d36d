// Webhook addresses as a user types or pastes them into the display's settings: an accepted one
// is the plugin's address on the service's host and nothing else, and it is accepted again as it
// was given back.

#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString host = QStringLiteral("display.example");
    const std::optional<QUrl> url = TrmnlWebhook::validURL(text, host);
    if (!url)
        return 0;
    if (url->scheme() != QStringLiteral("https") || url->host() != host || url->port() != -1 || url->hasQuery()
        || url->hasFragment() || !url->userInfo().isEmpty())
        std::abort(); // a webhook that could carry the variables somewhere else
    if (TrmnlWebhook::validURL(url->toString(), host) != url)
        std::abort(); // the stored form is refused or changes on the next read
    return 0;
}
