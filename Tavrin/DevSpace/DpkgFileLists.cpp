#include "Tavrin/DevSpace/DpkgFileLists.h"

#include "common/BoundedRead.h"
#include "common/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace tavrin::DpkgFileLists {

namespace {

bool namesOrHolds(QByteArrayView line, const QByteArray& path)
{
    return line.startsWith(path) && (line.size() == path.size() || line.at(path.size()) == '/');
}

// Reads one file of the database into `named`; false when it cannot be read whole.
bool markFile(const QString& file, const std::vector<QByteArray>& paths, std::vector<bool>& named)
{
    const std::optional<QByteArray> bytes = files::readAll(file, files::cap::projectFile);
    if (!bytes)
        return false;
    markNamed(*bytes, paths, named);
    return true;
}

} // namespace

void markNamed(QByteArrayView list, const std::vector<QByteArray>& paths, std::vector<bool>& named)
{
    const char* at = list.data();
    const char* const end = at + list.size();
    while (at < end) {
        const char* const newline = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
        const char* const lineEnd = newline ? newline : end;
        const QByteArrayView line(at, lineEnd - at);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (!named[i] && namesOrHolds(line, paths[i]))
                named[i] = true;
        // Past the line's end only over its line feed: a pointer beyond the list's end is not
        // one the language lets us make.
        at = newline ? newline + 1 : end;
    }
}

std::optional<QSet<QString>> installed(const QStringList& paths, std::stop_token stop)
{
    const QDir info(locations::systemPath(QStringLiteral("/var/lib/dpkg/info")));
    if (!info.exists())
        return QSet<QString>();
    std::vector<QByteArray> encoded;
    for (const QString& path : paths)
        encoded.push_back(QFile::encodeName(path));
    std::vector<bool> named(encoded.size(), false);
    const auto allNamed = [&named] { return std::all_of(named.begin(), named.end(), [](bool one) { return one; }); };
    // Not only regular files: a list that is something else cannot be read, and says so.
    const QStringList lists = info.entryList({QStringLiteral("*.list")}, QDir::Files | QDir::System, QDir::NoSort);
    for (const QString& name : lists) {
        if (stop.stop_requested() || !markFile(info.filePath(name), encoded, named))
            return std::nullopt;
        if (allNamed())
            break;
    }
    const QString diversions = locations::systemPath(QStringLiteral("/var/lib/dpkg/diversions"));
    if (!allNamed() && QFileInfo::exists(diversions) && !markFile(diversions, encoded, named))
        return std::nullopt;
    QSet<QString> found;
    for (std::size_t i = 0; i < named.size(); ++i)
        if (named[i])
            found.insert(paths.at(qsizetype(i)));
    return found;
}

} // namespace tavrin::DpkgFileLists
