// The package manager's answer to `dpkg -S`, whose paths any package chooses, through the
// unused-apps offer's reader: whatever it names is absolute and whole lines' ends.

#include "Tavrin/DevSpace/DpkgOwners.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSet<QString> paths = DpkgOwners::paths(answer);
    if (paths.size() > answer.count(u'\n') + 1)
        std::abort(); // more paths than lines
    for (const QString& path : paths)
        if (!path.startsWith(u'/') || path.contains(u'\n') || !answer.contains(QStringLiteral(": ") + path))
            std::abort(); // not the end of one line after its colon
    return 0;
}
