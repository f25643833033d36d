// Web pages and oEmbed answers as a callout's link returns them: the head's facts, the character
// references, the page's text and the YouTube facts. Each fact is one line with a value.

#include "Tavrin/Callouts/LinkPreview.h"
#include "Tavrin/Callouts/PageText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString html = QString::fromUtf8(bytes);
    for (const QString& fact : LinkPreview::headFacts(html) + LinkPreview::youTubeFacts(bytes, html)) {
        if (!fact.contains(QStringLiteral(": ")))
            std::abort();
    }
    LinkPreview::decode(html);
    PageText::pageText(html);
    PageText::strippedHTML(html);
    return 0;
}
