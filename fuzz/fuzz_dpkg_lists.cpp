// A package's file list from the package database (any package chooses its paths, in any bytes),
// through the reader that tells which paths it names: the answer must be the plain one, a line
// that is the path or lies inside it, for the list's own first line and some fixed paths.

#include "Tavrin/DevSpace/DpkgFileLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray list(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> lines = list.split('\n');
    const std::vector<QByteArray> paths{lines.first(), "/opt", "/opt/app", "/", ""};
    if (list.isEmpty() || list.endsWith('\n'))
        lines.removeLast(); // the end of the last line, not a line
    std::vector<bool> named(paths.size(), false);
    DpkgFileLists::markNamed(list, paths, named);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QByteArray& path = paths[i];
        const bool plain = std::any_of(lines.begin(), lines.end(), [&path](const QByteArray& line) {
            return line == path || line.startsWith(QByteArray(path + '/'));
        });
        if (plain != named[i])
            std::abort(); // another answer than the plain reading of the lines
    }
    return 0;
}
