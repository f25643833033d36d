/*
 * Resolves the links in the path's parent and in the root folder, then compares the two as text.
 */
#include "Tavrin/DevSpace/PathFence.h"

#include <QFileInfo>

namespace tavrin::PathFence {

bool inside(const QString& path, const Root& root)
{
    const QFileInfo info(path);
    if (path.contains(QStringLiteral("/../")) || path.endsWith(QStringLiteral("/..")) || info.isSymLink())
        return false;
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    const QString folder = QFileInfo(root.folder).canonicalFilePath();
    if (parent.isEmpty() || folder.isEmpty() || info.fileName().isEmpty())
        return false;
    const QString resolved = parent + u'/' + info.fileName();
    // The slash keeps "/a/bc" from passing as inside "/a/b"; the size test below refuses a bare
    // prefix.
    const QString base = folder + u'/' + root.namePrefix;
    return resolved.startsWith(base) && resolved.size() > base.size()
        && (root.namePrefix.isEmpty() || parent == folder);
}

} // namespace tavrin::PathFence
