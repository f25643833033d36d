// Trash info files through their reader, and any path through the writer and back: the first
// byte picks which. Whatever path is written is read back unchanged.

#include "common/TrashInfo.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        TrashInfo::originalPath(bytes);
        return 0;
    }
    const QString path = QString::fromUtf8(bytes);
    if (path.isEmpty() || path.contains(QChar::ReplacementCharacter))
        return 0;
    if (TrashInfo::originalPath(TrashInfo::text(path, "2026-01-02T03:04:05")) != path)
        std::abort(); // a trashed entry whose origin is lost
    return 0;
}
