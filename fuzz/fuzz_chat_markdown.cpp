// An agent's answer through the chat's Markdown reading: emphasis, code, lists, headings,
// quotes, links and code fences, in any mix and nesting.

#include "Tavrin/Chat/ChatMarkdown.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    chatMarkdown::readable(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
