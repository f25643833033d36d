// What git lists for the launcher: the filter driver names of a `config -z --name-only` listing
// (first byte even) and a path of an `ls-files` line (odd). Every name comes once and stands
// between a key's first and last dot; a path that comes back, quoted again as git quotes it,
// comes back the same.

#include "common/GitRequest.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

QByteArray quoted(const QByteArray& path)
{
    QByteArray text = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        const QList<QByteArray> names = GitRequest::filterDriverNames(input);
        if (QSet<QByteArray>(names.cbegin(), names.cend()).size() != names.size())
            std::abort(); // a name twice
        for (const QByteArray& name : names)
            if (!input.contains(QByteArray("." + name + ".")))
                std::abort(); // a name no key holds
        return 0;
    }
    const std::optional<QByteArray> path = GitRequest::unquotedPath(input);
    if (path && GitRequest::unquotedPath(quoted(*path)) != path)
        std::abort(); // quoting it again gives another path
    return 0;
}
