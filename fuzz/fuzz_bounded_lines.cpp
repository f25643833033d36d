// Bytes cut into bounded lines, in chunks cut where the input says, with a cap it says too:
// every line handed over is one the plain split finds, in its order, and no longer than the cap.

#include "common/BoundedLines.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype cap = data[0] % 64;
    const qsizetype chunk = data[1] % 16 + 1;
    const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    BoundedLines reader(cap);
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < input.size(); at += chunk)
        reader.feed(QByteArrayView(input).sliced(at, std::min(chunk, input.size() - at)),
                    [&](QByteArrayView line) { lines.append(line.toByteArray()); });
    if (reader.throughLastLineFeed() != input.lastIndexOf('\n') + 1 || reader.fed() != input.size())
        std::abort(); // lost count of where the lines end
    if (const std::optional<QByteArray> last = reader.finish())
        lines.append(*last);
    QList<QByteArray> expected;
    qint64 tooLong = 0;
    // The last piece of the plain split is the line without a line feed, handed over when
    // it holds anything.
    const QList<QByteArray> plain = input.split('\n');
    for (qsizetype n = 0; n < plain.size(); ++n) {
        if (plain[n].size() > cap)
            ++tooLong;
        else if (n < plain.size() - 1 || !plain[n].isEmpty())
            expected.append(plain[n]);
    }
    if (lines != expected || reader.dropped() != tooLong)
        std::abort(); // a line kept past the cap, lost or cut elsewhere
    return 0;
}
