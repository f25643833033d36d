/*
 * Replaces a leading home folder by "~", matching whole components only: with home "/home/ada",
 * "/home/adam" stays unchanged.
 */
#include "common/AbbreviatedPath.h"

namespace tavrin {

QString abbreviatedPath(const QString& path, const QString& home)
{
    if (home.isEmpty() || home == u"/")
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace tavrin
