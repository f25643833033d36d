// Mount tables through their reader: every mount point read is absolute, and a path on one
// lies on it or on a longer point inside it.

#include "common/MountTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MountTable table = MountTable::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& point : table.points()) {
        if (!point.startsWith(u'/'))
            std::abort(); // a relative mount point would match any path
        const QString found = table.mountOf(point + QStringLiteral("/x"));
        if (found != point && !found.startsWith(point == u'/' ? point : point + u'/'))
            std::abort(); // a path assigned to a mount it does not lie on
    }
    return 0;
}
