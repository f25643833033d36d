/*
 * Carries a proposal from prompt to suggestion. The prompt numbers the projects P1, P2 and so on,
 * the answer refers to them by those keys, the parser keeps the keys as text, and suggestions()
 * resolves them to paths. This works only while numbering and resolving see the same project
 * order. Malformed answers lead to fewer or no results, not to an error.
 */
#include "Tavrin/Callouts/AreaSuggestions.h"

#include "Tavrin/AI/JSONRepair.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::AreaSuggestions {

namespace {

qsizetype offered(const std::vector<FolderCache>& projects)
{
    // Shared by the prompt and pathOf(), so that a key beyond the projects listed in the prompt is
    // not resolved: with 450 projects, P400 is the last valid one.
    return std::min<qsizetype>(qsizetype(projects.size()), maxProjects);
}

QString projectLine(const FolderCache& project, qsizetype position, const ParaBook& book)
{
    // Positions count from 0 and keys from 1, so position 6 becomes "P7"; pathOf() subtracts the 1
    // again.
    QString line = QStringLiteral("P") + QString::number(position + 1) + QStringLiteral(": ") + project.displayName;
    const auto entry = book.vocab.constFind(project.path);
    // All tags but at most three aliases are added, which keeps the line short; a project without
    // a vocabulary entry shows just its name.
    if (entry != book.vocab.cend())
        line += QStringLiteral(" — ") + (entry->tags + entry->aliases.mid(0, 3)).join(QStringLiteral(", "));
    return line;
}

// "P7" → the path of the seventh offered project; the key is not trimmed.
std::optional<QString> pathOf(const QString& key, const std::vector<FolderCache>& projects)
{
    const QString digits = key.mid(1);
    // The explicit test for empty is needed because all_of holds for an empty range. Signs and
    // spaces fail here, so "P-1" and "P 7" give no path.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // A number too large for the type converts to 0, which the range check below rejects along
    // with "P0".
    const qsizetype number = digits.toLongLong();
    if (number < 1 || number > offered(projects))
        return std::nullopt;
    return projects.at(size_t(number - 1)).path;
}

bool nameTaken(const QString& name, const ParaBook& book)
{
    return std::any_of(book.areas.cbegin(), book.areas.cend(), [&name](const ParaBook::Area& area) {
        return area.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QString prompt(const std::vector<FolderCache>& projects, const ParaBook& book, const QString& user)
{
    QStringList lines;
    for (qsizetype i = 0; i < offered(projects); ++i)
        lines << projectLine(projects.at(size_t(i)), i, book);
    QStringList areaNames;
    for (const ParaBook::Area& area : book.areas)
        areaNames << area.name;
    // The sentence in the prompt needs a word here even when the book has no areas.
    const QString already = areaNames.isEmpty() ? QStringLiteral("none") : areaNames.join(QStringLiteral(", "));
    return QStringLiteral("Sort ") + user
        + QStringLiteral("’s projects into **areas** following PARA: lasting responsibilities or topics\n"
                         "that bundle several projects (e.g. “Sharpening Loop”, “Clients”, “Health & Allergy”,\n"
                         "“Developer Tools”, “Games”). 5 to 12 areas, short English names, each project in at most\n"
                         "one area, leave out projects without a clear fit. Already there: ")
        + already + QStringLiteral(".\n\n") + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nReturn ONLY JSON: [{\"name\": \"…\", \"why\": \"one sentence\", \"projects\": "
                         "[\"P1\", \"P7\", …]}]");
}

std::vector<Proposal> parseAreaSuggestions(const QString& answer)
{
    // Cutting out the bracketed part tolerates prose or code fences around the JSON.
    const std::optional<QString> span = JSONRepair::bracketSpan(answer);
    if (!span)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(span->toUtf8());
    if (!document.isArray())
        return {};
    const QJsonArray list = document.array();
    // Stricter than the checks on single fields: one entry that is not an object discards the
    // whole answer.
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue& item) { return item.isObject(); }))
        return {};
    std::vector<Proposal> proposals;
    for (const QJsonValue& item : list) {
        const QJsonObject object = item.toObject();
        const QString name = object.value(QStringLiteral("name")).toString().trimmed();
        // A name of blanks is empty after trimming and skips just this entry.
        if (!object.value(QStringLiteral("name")).isString() || name.isEmpty())
            continue;
        const QJsonValue why = object.value(QStringLiteral("why"));
        QStringList keys;
        const QJsonArray projects = object.value(QStringLiteral("projects")).toArray();
        // One key that is not a string leaves the keys empty, as does a missing list. The proposal
        // is still returned here, but suggestions() drops it for want of a path.
        if (std::all_of(projects.begin(), projects.end(), [](const QJsonValue& key) { return key.isString(); })) {
            for (const QJsonValue& key : projects)
                keys << key.toString();
        }
        proposals.push_back({name, why.isString() ? std::optional(why.toString()) : std::nullopt, keys});
    }
    return proposals;
}

std::vector<ParaBook::Area> suggestions(const std::vector<Proposal>& proposals,
                                        const std::vector<FolderCache>& projects, const ParaBook& book)
{
    std::vector<ParaBook::Area> made;
    for (const Proposal& proposal : proposals) {
        QStringList paths;
        for (const QString& key : proposal.keys) {
            // Unresolvable keys are passed over one by one: with three projects, "P2" and "P9"
            // leave the path of the second.
            if (const std::optional<QString> path = pathOf(key, projects))
                paths << *path;
        }
        if (paths.isEmpty() || nameTaken(proposal.name, book))
            continue;
        // The new id is what a later dismissal finds the suggestion by; it is not the id of an
        // area in the book.
        made.push_back({QUuid::createUuid(), proposal.name, paths, proposal.why});
    }
    return made;
}

} // namespace tavrin::AreaSuggestions
