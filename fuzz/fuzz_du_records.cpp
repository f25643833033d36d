// du's NUL-ended records through the disk offers' reader: every size it takes is whole
// kibibytes and belongs to a path that is one whole record.

#include "Tavrin/DevSpace/DiskUsage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString output = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QHash<QString, qint64> sizes = DiskUsage::parseDu(output);
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        if (it.key().isEmpty() || it.key().contains(QChar(u'\0')))
            std::abort(); // a path that is not one record
        if (it.value() % 1024 != 0)
            std::abort(); // not whole kibibytes
    }
    return 0;
}
