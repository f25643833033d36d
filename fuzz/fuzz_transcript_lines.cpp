// Transcript lines through the token count's reader, which turns most lines away before parsing
// them: whatever it counts comes from a line that names its usage.

#include "Tavrin/Usage/TranscriptLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto entry = ClaudeUsage::parseLine(line)) {
        if (!line.contains(QByteArrayView("\"usage\"")))
            std::abort(); // counted without ever naming its usage
        ClaudeUsage::family(entry->model);
    }
    return 0;
}
