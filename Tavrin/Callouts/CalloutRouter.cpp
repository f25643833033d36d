#include "Tavrin/Callouts/CalloutRouter.h"

#include "common/Text.h"

namespace tavrin {

CalloutRouter::CalloutRouter(const std::vector<FolderCache>& projects, const ParaBook& book)
    : m_byName(zurufCandidates(projects, book)), m_byVocabulary(vocabCandidates(projects, book))
{
}

std::vector<ZurufRouter::Candidate> CalloutRouter::zurufCandidates(const std::vector<FolderCache>& projects,
                                                                   const ParaBook& book)
{
    QHash<QString, QStringList> nicknames;
    for (auto it = book.aliases.cbegin(); it != book.aliases.cend(); ++it)
        nicknames[it.value()] << it.key();
    std::vector<ZurufRouter::Candidate> candidates;
    candidates.reserve(projects.size());
    for (const FolderCache& project : projects)
        candidates.push_back({project.displayName, project.path, nicknames.value(project.path)});
    return candidates;
}

std::vector<ZurufRouter::Candidate> CalloutRouter::vocabCandidates(const std::vector<FolderCache>& projects,
                                                                   const ParaBook& book)
{
    std::vector<ZurufRouter::Candidate> candidates;
    candidates.reserve(projects.size());
    for (const FolderCache& project : projects) {
        QStringList aliases;
        const auto entry = book.vocab.constFind(project.path);
        if (entry != book.vocab.cend()) {
            // Two letters match too many ordinary words.
            for (const QString& alias : entry->aliases) {
                if (text::graphemeCount(alias) > 2)
                    aliases << alias;
            }
        }
        candidates.push_back({project.displayName, project.path, aliases});
    }
    return candidates;
}

QString CalloutRouter::spokenText(const Find& find)
{
    return find.kind == Find::Kind::Text ? find.rawValue : find.text.value_or(QString());
}

Find CalloutRouter::route(Find find) const
{
    const QString spoken = spokenText(find);
    if (spoken.isEmpty())
        return find;
    if (!find.type && find.kind == Find::Kind::Text)
        find.type = ZurufRouter::leadingType(spoken).type;
    if (find.type == ZurufType::Neu)
        return find; // brand new: belongs to no project yet
    if (find.project || find.area || find.assignedBy == Find::Assignment::Du)
        return find;
    if (const std::optional<QString> project = projectFor(spoken)) {
        find.project = project;
        find.assignedBy = Find::Assignment::Name;
    }
    return find;
}

std::optional<QString> CalloutRouter::projectFor(const QString& words) const
{
    if (std::optional<QString> project = projectByName(words))
        return project;
    if (const std::optional<qsizetype> hit = m_byVocabulary.match(words, true))
        return m_byVocabulary.candidates().at(size_t(*hit)).path;
    return std::nullopt;
}

std::optional<QString> CalloutRouter::projectByName(const QString& words) const
{
    if (const std::optional<qsizetype> hit = m_byName.match(words, false))
        return m_byName.candidates().at(size_t(*hit)).path;
    return std::nullopt;
}

} // namespace tavrin
