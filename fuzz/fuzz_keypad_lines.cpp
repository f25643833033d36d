// The keypad helper's standard input: cut into lines however the pipe splits it, read as frames,
// each image's strict Base64 and picture decoded; and the same bytes as a keypad input report.

#include "keypad-helper/src/FrameLine.h"
#include "keypad-helper/src/HelperError.h"
#include "keypad-helper/src/InputReport.h"
#include "keypad-helper/src/KeyPicture.h"
#include "keypad-helper/src/LineSplitter.h"
#include "keypad-helper/src/StrictBase64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin::keypad;

namespace {

QList<QByteArray> linesOf(const QByteArray& input, qsizetype cut)
{
    LineSplitter splitter;
    QList<QByteArray> lines = splitter.feed(input.left(cut));
    lines += splitter.feed(input.mid(cut));
    if (const std::optional<QByteArray> last = splitter.finish())
        lines.append(*last);
    return lines;
}

void readImage(const QString& text)
{
    try {
        const QByteArray bytes = decodeStrictBase64(text);
        if (QString::fromLatin1(bytes.toBase64()) != text)
            std::abort(); // accepted a text that is not the canonical form of its bytes
        const QImage picture = decodeKeyPicture(text);
        if (qint64(picture.width()) * picture.height() > mostKeyPicturePixels)
            std::abort(); // decoded past what a key needs
    } catch (const HelperError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<InputEvent> event = report(data, int(std::min<size_t>(size, 512)))) {
        const int largest = event->kind == QLatin1String("lcd") ? 5 : 2;
        if (event->index < 0 || event->index > largest)
            std::abort(); // a key, button or dial the keypad does not have
    }
    const QList<QByteArray> lines = linesOf(input, size > 0 ? qsizetype(data[0]) % qsizetype(size) : 0);
    if (lines != linesOf(input, 0))
        std::abort(); // the lines depend on where the pipe split the input
    for (const QByteArray& line : lines) {
        if (line.contains('\n') || line.size() > LineSplitter::maxLine)
            std::abort(); // a line holds its own end, or more than the cap
        if (!LineSplitter::usable(line))
            continue; // the reader stops there
        if (const std::optional<QStringList> images = frameImages(line))
            for (const QString& image : *images)
                readImage(image);
    }
    return 0;
}
