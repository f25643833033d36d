/*
 * Turns cleanup entries into the texts and rows of the overview list and of a single project's
 * page, and decides which paths and actions are allowed there. listRows() makes one row per
 * project, traceRows() one per trace with the buttons that suit it, and dockerQuestion() words the
 * question behind the removal button. insideWatchFolder() is the check by which the page accepts
 * or refuses its path. Nothing is stored or changed here.
 */
#include "Tavrin/Hygiene/Views/CleanupRows.h"

#include "Tavrin/Lifecycle/CloudTraceScanner.h"

#include "Tavrin/Hygiene/Views/HygieneTexts.h"
#include "common/AbbreviatedPath.h"

#include <QDir>
#include <QUrl>

namespace tavrin::CleanupRows {

namespace {

// Accepts only a strictly valid http or https address with a host. A missing link, a "file:" or
// "mailto:" address, or one without a scheme gets no button to open it.
bool opensOnTheWeb(const std::optional<QString>& link)
{
    if (!link)
        return false;
    const QUrl address(*link, QUrl::StrictMode);
    return address.isValid() && (address.scheme() == u"https" || address.scheme() == u"http")
        && !address.host().isEmpty();
}

} // namespace

// An undeleted foreign project with two traces reads "not deleted yet · 2 traces · someone else’s
// repo"; a single trace takes the singular.
QString subtitle(const CleanupEntry& entry)
{
    QStringList parts{entry.deletedAt ? QStringLiteral("deleted ") + HygieneTexts::dayText(*entry.deletedAt)
                                      : QStringLiteral("not deleted yet")};
    parts
        << QStringLiteral("%1 %2").arg(entry.traces.size()).arg(entry.traces.size() == 1 ? u"trace"_qs : u"traces"_qs);
    if (entry.foreign)
        parts << QStringLiteral("someone else’s repo");
    return parts.join(QStringLiteral(" · "));
}

std::vector<ListRow> listRows(const CleanupList& list)
{
    if (list.entries.empty())
        return {ListRow::emptyLine(QStringLiteral("Nothing left to clear."), QStringLiteral("checkmark.circle"))};
    std::vector<ListRow> rows;
    for (const CleanupEntry& entry : list.entries) {
        // The prefix plus the project's path serves both as the row's key and as its route.
        const QString route = QStringLiteral("clean:") + entry.projectPath;
        rows.push_back(ListRow::item(route, entry.projectName, subtitle(entry), std::nullopt, route));
    }
    return rows;
}

// A plain comparison of text, which is why the path must already be absolute and in its cleaned
// form; even a trailing "/" is enough for a refusal. The watch folder itself does not count as
// inside.
bool insideWatchFolder(const QString& path, const QStringList& watchFolders)
{
    const QString clean = QDir::cleanPath(path);
    if (clean != path || !QDir::isAbsolutePath(path))
        return false; // "..", "." or a doubled "/" could lead out of the folder
    for (const QString& folder : watchFolders) {
        const QString root = QDir::cleanPath(folder);
        // The added "/" makes the match end at a folder's name: with the root "/home/u/dev",
        // "/home/u/dev/app" is inside but "/home/u/dev2/app" is not. An empty folder or "/" is
        // skipped, since it would let every absolute path through.
        if (!root.isEmpty() && root != u"/" && clean.startsWith(root + u'/'))
            return true;
    }
    return false;
}

// Without an entry the title falls back to the last part of the path, so "/home/u/dev/app" is
// titled "app", and the status and summary lines stay empty.
Page page(const CleanupEntry* entry, const QString& path, const QString& home)
{
    if (!entry)
        return {QString(), QDir(path).dirName(), std::nullopt};
    return {entry->deletedAt ? QStringLiteral("deleted on ") + HygieneTexts::dayText(*entry->deletedAt)
                             : QStringLiteral("not deleted yet"),
            entry->projectName, abbreviatedPath(path, home)};
}

std::vector<ListRow> traceRows(const CleanupEntry& entry)
{
    std::vector<ListRow> rows;
    for (const CloudTrace& trace : entry.traces) {
        ListRow row = ListRow::item(trace.id(), trace.provider + QStringLiteral(": ") + trace.detail, trace.action,
                                    std::nullopt, QString());
        row.titleWeight = QFont::Normal;
        row.markSpace = false;
        // For a foreign repo the link, the Docker removal and the command are all withheld, which
        // leaves only the two buttons that tick the trace off.
        if (!entry.foreign && opensOnTheWeb(trace.link))
            row.actions << RowAction::offered(open);
        // Docker leftovers are removed here after a question; a command to copy is only for
        // what the program cannot remove itself.
        if (!entry.foreign && CloudTraceScanner::hasDockerWork(trace))
            row.actions << RowAction::offered(removeDocker);
        else if (!entry.foreign && trace.command)
            row.actions << RowAction::offered(copyCommand, *trace.command);
        // Offered for every trace, so one with neither link, Docker work nor command can still be
        // cleared from the list.
        row.actions << RowAction::offered(done) << RowAction::offered(notNeeded);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<DockerQuestion> dockerQuestion(const CleanupEntry& entry, const CloudTrace& trace)
{
    // This test comes before trace.docker is dereferenced, because that field may be empty.
    if (!CloudTraceScanner::hasDockerWork(trace))
        return std::nullopt;
    const DockerRefs& refs = *trace.docker;
    QStringList lines;
    if (!refs.containers.isEmpty())
        lines << QStringLiteral("Containers: ") + refs.containers.join(QStringLiteral(", "));
    // Volumes are named only when they are marked as removable. With containers "web" and "db" and
    // volumes not so marked, the detail is the single line "Containers: web, db".
    if (refs.volumesRemovable && !refs.volumes.isEmpty())
        lines << QStringLiteral("Volumes (data, no Trash): ") + refs.volumes.join(QStringLiteral(", "));
    return DockerQuestion{QStringLiteral("Remove the Docker leftovers of “") + entry.projectName
                              + QStringLiteral("” permanently?"),
                          lines.join(u'\n')};
}

} // namespace tavrin::CleanupRows
