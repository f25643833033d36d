// A cover picture's bytes as Codex leaves them or a chosen file holds them (PNG, JPEG, WebP,
// HEIC or anything else), through the shrinking: it gives a JPEG of at most 1536 pixels on its
// longer side, or nothing.

#include "Tavrin/Ideas/MirevoImage.h"

#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A picture that claims more than a photo has is refused by the reader's own limit.
    QImageReader::setAllocationLimit(256);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<QByteArray> cover = MirevoImage::jpeg(bytes, 64)) {
        const QImage image = QImage::fromData(*cover, "JPEG");
        if (image.isNull() || image.width() > 64 || image.height() > 64)
            std::abort();
    }
    return 0;
}
