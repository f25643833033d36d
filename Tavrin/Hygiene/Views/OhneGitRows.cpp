/*
 * Turns the found folders into list rows and a modification date into a line of text, using only
 * what is passed in.
 */
#include "Tavrin/Hygiene/Views/OhneGitRows.h"

#include "common/AbbreviatedPath.h"
#include "common/Formatters.h"

#include <QFileInfo>

namespace tavrin::OhneGitRows {

std::vector<ListRow> rows(const QStringList& folders, bool searched, const QString& home)
{
    // An empty result counts as good news only after a search; before that the list stays blank.
    if (searched && folders.isEmpty())
        return {ListRow::emptyLine(QStringLiteral("Every folder is a repo."), QStringLiteral("checkmark.circle"))};
    std::vector<ListRow> shown;
    for (const QString& folder : folders) {
        // The path makes the key unique where names repeat: "/work/a/notes" gives
        // "nogit:/work/a/notes", titled "notes" over its parent folder.
        const QString route = QStringLiteral("nogit:") + folder;
        shown.push_back(ListRow::item(route, QFileInfo(folder).fileName(),
                                      abbreviatedPath(QFileInfo(folder).path(), home), std::nullopt, route));
    }
    return shown;
}

QString when(const std::optional<QDateTime>& modified, const QDateTime& now)
{
    return modified ? QStringLiteral("changed ") + formatters::relativeNamed(*modified, now) : QString();
}

} // namespace tavrin::OhneGitRows
