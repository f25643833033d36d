/*
 * Reads chunks from a descriptor, cuts them into lines and puts each into the queue; a full queue
 * blocks that step and so pauses the reading. However the reading stops, the queue ends up closed,
 * which is how the taking side learns of the end.
 */
#include "keypad-helper/src/LineReader.h"

#include "keypad-helper/src/LineSplitter.h"

#include <cerrno>
#include <unistd.h>

namespace tavrin::keypad {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

enum class Handed { taken, closed, notUtf8 };

Handed hand(LineQueue& queue, const QByteArray& line)
{
    // Checked before queuing, so a bad line never reaches the loop, though earlier lines of its
    // chunk may.
    if (!LineSplitter::usable(line))
        return Handed::notUtf8;
    return queue.put(line) ? Handed::taken : Handed::closed;
}

// Why the reading stopped: the end of the input, the queue's close, or a line that is not UTF-8.
Handed readAll(int descriptor, LineQueue& queue)
{
    LineSplitter splitter;
    QByteArray chunk(qsizetype(chunkSize), Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunkSize);
        if (count < 0 && errno == EINTR)
            continue;
        // A read error counts as the end of input: an unfinished last line is still handed over.
        if (count <= 0)
            break;
        for (const QByteArray& line : splitter.feed(QByteArray(chunk.constData(), qsizetype(count))))
            if (const Handed handed = hand(queue, line); handed != Handed::taken)
                return handed;
    }
    const std::optional<QByteArray> last = splitter.finish();
    return last ? hand(queue, *last) : Handed::taken;
}

} // namespace

void readLines(int descriptor, LineQueue& queue)
{
    if (readAll(descriptor, queue) == Handed::notUtf8)
        queue.fail(QStringLiteral("input is not UTF-8"));
    else
        queue.close();
}

} // namespace tavrin::keypad
