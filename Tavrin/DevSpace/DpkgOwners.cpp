/*
 * Gathers what follows each line's first colon and blank into a set, so repeated paths merge.
 */
#include "Tavrin/DevSpace/DpkgOwners.h"

namespace tavrin::DpkgOwners {

QSet<QString> paths(const QString& answer)
{
    QSet<QString> found;
    for (const QStringView line : QStringView(answer).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u": ");
        // Without a separator colon is -1, with nothing before it 0; both are skipped.
        if (colon > 0 && line.mid(colon + 2).startsWith(u'/'))
            found.insert(line.mid(colon + 2).toString());
    }
    return found;
}

} // namespace tavrin::DpkgOwners
