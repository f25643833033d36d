// The keypad helper's standard output as the application reads it: cut into chunks however the
// pipe splits it, joined into lines on bytes, each line read as one of the helper's lines.

#include "Tavrin/Display/Keypad/N3HelperLine.h"
#include "Tavrin/Display/Keypad/N3LineBuffer.h"
#include "fuzz/FuzzChunks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    N3LineBuffer buffer;
    QByteArray joined;
    fuzz::inChunks(data, size, [&](const QByteArray& chunk) {
        for (const QByteArray& line : buffer.add(chunk)) {
            if (line.contains('\n'))
                std::abort(); // a line holds no line feed
            joined += line + '\n';
            if (const std::optional<N3HelperLine> read = N3HelperLine::parse(line);
                read && read->type != N3HelperLine::Type::input && !read->kind.isEmpty())
                std::abort(); // only an input names a control
        }
    });
    // Lines shorter than the cap come out as they went in.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype lastFeed = input.lastIndexOf('\n');
    if (input.size() < N3LineBuffer::maxLine && joined != input.left(lastFeed + 1))
        std::abort();
    return 0;
}
