/*
 * Covers the question of where a callout belongs: which projects to offer, how it is worded, and
 * what is remembered of the reply. Nicknames and postponed questions go into the ParaBook the
 * caller passes in, a free-text answer into the callout's text. Saving either is up to the caller.
 */
#include "Tavrin/Callouts/CalloutFollowUp.h"

#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "common/Uuid.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::CalloutFollowUp {

namespace {

// Also the mark by which `withAnswer` recognizes an earlier answer; with other wording, answers
// already stored would no longer be replaced.
const QString answerPrefix = QStringLiteral("Answer: ");

// For “/work/shop/site” this gives “shop”.
QString parentFolderName(const QString& path)
{
    return QFileInfo(QFileInfo(path).path()).fileName();
}

} // namespace

Rueckfrage rueckfrage(const Find& find, const std::vector<ProjectOption>& projects)
{
    const QString title = find.title.value_or(find.rawValue);
    QStringList options;
    for (const ProjectOption& option : projects)
        options << option.label;
    options << QStringLiteral("Brand New") << QStringLiteral("Later") << QStringLiteral("Forget It");
    return {find.id, title, QStringLiteral("Where does “") + title + QStringLiteral("” belong?"), options};
}

// Returns true only when the book has changed. A nickname that already leads to another project is
// moved to `path`.
bool learnAlias(ParaBook& book, const QString& text, const QString& path, const std::vector<FolderCache>& projects)
{
    const std::optional<QString> nickname = ZurufRouter::nicknameCandidate(text);
    if (!nickname)
        return false;
    const std::optional<ZurufRouter::Candidate> routed = ZurufRouter::matchProject(
        text, CalloutRouter::zurufCandidates(projects, book), false);
    if (routed && routed->path == path)
        return false; // the text finds that project already
    // A nickname that is itself a project's name is not learned, as it would lead that name to a
    // different folder.
    for (const FolderCache& project : projects) {
        if (ZurufRouter::squash(project.displayName) == *nickname)
            return false;
    }
    if (book.aliases.value(*nickname) == path)
        return false;
    book.aliases.insert(*nickname, path);
    return true;
}

// Offers at most two projects, in the order of the callout's related ones. Names have to match
// exactly, and a related project without a folder is passed over.
std::vector<ProjectOption> rueckfrageProjects(const Find& find, const std::vector<FolderCache>& projects)
{
    std::vector<ProjectOption> options;
    for (const Find::Related& related : find.related) {
        std::vector<const FolderCache*> named;
        for (const FolderCache& project : projects) {
            if (project.displayName == related.project)
                named.push_back(&project);
        }
        for (const FolderCache* project : named) {
            if (options.size() >= 2)
                return options;
            // Folders sharing a name are told apart by their parent: “/a/Site” and “/b/Site”
            // become “Site · a” and “Site · b”.
            const QString label = named.size() == 1
                ? related.project
                : related.project + QStringLiteral(" · ") + parentFolderName(project->path);
            // The options are shown by label alone, so a second one with the same label could not
            // be told from the first.
            const bool taken = std::any_of(options.cbegin(), options.cend(),
                                           [&label](const ProjectOption& option) { return option.label == label; });
            if (!taken)
                options.push_back({label, project->path});
        }
    }
    return options;
}

// Null both when no folder has the name and when several do, so an ambiguous name is never settled
// by list order. The pointer leads into `projects` and is valid only while that list stays
// unchanged.
const FolderCache* uniqueFolder(const QString& name, const std::vector<FolderCache>& projects)
{
    const FolderCache* found = nullptr;
    for (const FolderCache& project : projects) {
        if (project.displayName != name)
            continue;
        if (found)
            return nullptr;
        found = &project;
    }
    return found;
}

void snoozeRueckfrage(ParaBook& book, const QUuid& id, const QDateTime& now)
{
    // Entries that have run out, including those ending exactly now, are cleared at each new one,
    // so the book does not keep them forever. Putting off the same callout again restarts its
    // time.
    book.snoozed.removeIf([&now](const auto& entry) { return entry.value() <= now; });
    book.snoozed.insert(uuids::toText(id), now.addSecs(snoozeSeconds));
}

QString withAnswer(const Find& find, const QString& answer)
{
    QStringList lines{answerPrefix + answer};
    // Starts from the raw value when there is no clean text. “Answer: yes” above “Buy paint”,
    // answered with “no”, becomes “Answer: no” above “Buy paint”.
    for (const QString& line : find.text.value_or(find.rawValue).split(QLatin1Char('\n'))) {
        if (!line.startsWith(answerPrefix))
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrin::CalloutFollowUp
