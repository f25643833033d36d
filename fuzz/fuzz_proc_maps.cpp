// A process's memory map listing (/proc/<pid>/maps), whose file names any program chooses,
// through the in-use check's reader: whatever it names is an absolute path, each once, and
// never more than the listing has lines.

#include "Tavrin/DevSpace/FolderUsers.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray maps(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<QByteArray> files = FolderUsers::mappedFiles(maps);
    if (qsizetype(files.size()) > maps.count('\n') + 1)
        std::abort();
    QSet<QByteArray> seen;
    for (const QByteArray& file : files) {
        if (!file.startsWith('/') || seen.contains(file))
            std::abort();
        seen.insert(file);
    }
    return 0;
}
