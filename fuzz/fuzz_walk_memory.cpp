// The file the space walks keep their folder listings in, through its reader: whatever it reads
// is written out and read back to the same listings.

#include "common/WalkMemory.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A fixed clock: nothing is dropped for its age between the two readings.
    const auto now = [] { return WalkMemory::Clock::time_point(); };
    std::optional<WalkMemory> read = WalkMemory::decode(bytes, now);
    if (!read)
        return 0;
    const std::size_t kept = read->size();
    const std::optional<WalkMemory> again = WalkMemory::decode(read->encode(), now);
    if (!again || again->size() != kept)
        std::abort(); // listings lost between writing and reading
    return 0;
}
