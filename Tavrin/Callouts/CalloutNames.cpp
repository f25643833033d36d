/*
 * Turns a callout, its type and its place into the short words that lines and pages show.
 * placeName builds on projectName and asks for the project first, so a callout carrying both a
 * project and an area is named by its project. No state is kept here: the projects and the book
 * come in with each call.
 */
#include "Tavrin/Callouts/CalloutNames.h"

#include "Tavrin/Callouts/CalloutActions.h"

#include <QFileInfo>

namespace tavrin::CalloutNames {

QString label(const Find& find)
{
    return CalloutActions::displayTitle(find); // one rule for every line that names a callout
}

std::optional<QString> projectName(const std::optional<QString>& path, const std::vector<FolderCache>& projects)
{
    if (!path)
        return std::nullopt;
    for (const FolderCache& project : projects) {
        if (project.path == *path)
            return project.displayName;
    }
    // QFileInfo gives an empty file name for a path that ends in a slash, so "/work/api/" is cut
    // to "/work/api" and yields "api". The size check keeps a lone "/" from being cut to nothing.
    QString trimmed = *path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return QFileInfo(trimmed).fileName();
}

QString placeName(const Find& find, const std::vector<FolderCache>& projects, const ParaBook& book)
{
    if (const std::optional<QString> name = projectName(find.project, projects))
        return *name;
    if (find.area) {
        // An area id the book does not hold falls through to "Inbox".
        if (const ParaBook::Area* area = book.areaWithId(*find.area))
            return QStringLiteral("Area ") + area->name;
    }
    return QStringLiteral("Inbox");
}

QString typeLabel(ZurufType type)
{
    switch (type) {
    case ZurufType::Idee:
        return QStringLiteral("Idea");
    case ZurufType::Problem:
        return QStringLiteral("Problem");
    case ZurufType::Frage:
        return QStringLiteral("Question");
    case ZurufType::Auftrag:
        return QStringLiteral("Task");
    case ZurufType::Notiz:
        return QStringLiteral("Note");
    case ZurufType::Link:
        return QStringLiteral("Link");
    case ZurufType::Gedanke:
        return QStringLiteral("Thought");
    case ZurufType::Merken:
        return QStringLiteral("Keep");
    case ZurufType::Neu:
        return QStringLiteral("Brand New");
    }
    // Reached only by a value outside the enumerators; without a default case a compiler can warn
    // when a new type has no label.
    return {};
}

} // namespace tavrin::CalloutNames
