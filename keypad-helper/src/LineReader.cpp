#include "keypad-helper/src/LineReader.h"

#include "keypad-helper/src/LineSplitter.h"

#include <cerrno>
#include <unistd.h>

namespace tavrin::keypad {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

bool hand(LineQueue& queue, const QByteArray& line)
{
    return LineSplitter::usable(line) && queue.put(line);
}

bool readAll(int descriptor, LineQueue& queue)
{
    LineSplitter splitter;
    QByteArray chunk(qsizetype(chunkSize), Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunkSize);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        for (const QByteArray& line : splitter.feed(QByteArray(chunk.constData(), qsizetype(count))))
            if (!hand(queue, line))
                return false;
    }
    const std::optional<QByteArray> last = splitter.finish();
    return !last || hand(queue, *last);
}

} // namespace

void readLines(int descriptor, LineQueue& queue)
{
    readAll(descriptor, queue);
    queue.close();
}

} // namespace tavrin::keypad
