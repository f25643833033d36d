/*
 * Builds the text of the theme request: eligible drops the retired rows, and build sets one
 * projectLine for each row it is given between the instructions and the JSON shape of the answer.
 * The keys "themen" and "projekte" in that shape are the ones BrainTopics reads back, so prompt
 * and parser have to change together.
 */
#include "Tavrin/Brain/BrainThemePrompt.h"

#include <QStringList>

namespace tavrin::BrainThemePrompt {

namespace {

constexpr qsizetype shortTextLength = 220;

QString shortText(const FolderCache& row)
{
    if (!row.data)
        return {};
    // An empty vision counts as none and gives way to the note.
    if (row.data->report && row.data->report->vision && !row.data->report->vision->isEmpty())
        return *row.data->report->vision;
    return row.data->scoring.aiNote.value_or(QString());
}

} // namespace

std::vector<FolderCache> eligible(const std::vector<FolderCache>& rows)
{
    std::vector<FolderCache> offered;
    for (const FolderCache& row : rows) {
        // A row without data, or whose data does not say whether it is retired, is offered too.
        if (!(row.data && row.data->retired.value_or(false)))
            offered.push_back(row);
    }
    return offered;
}

QString projectLine(const FolderCache& row)
{
    // Counted in UTF-16 units and cut without a mark: a text of 300 keeps its first 220, a shorter
    // one stays whole.
    const QString text = shortText(row).left(shortTextLength);
    return QStringLiteral("- ") + row.displayName + QStringLiteral(": ")
        + (text.isEmpty() ? QStringLiteral("—") : text);
}

QString build(const std::vector<FolderCache>& projects)
{
    QStringList lines;
    for (const FolderCache& row : projects)
        lines << projectLine(row);
    return QStringLiteral(
               "Here are ALL of a user’s projects with their short vision. Assign them to THEMES — what they are "
               "about (e.g. “AI agents”, “Health”, “Maps & places”, “Learning”), not which technology they use. 12 "
               "to 30 themes, each theme with at least 2 projects, each project in at most 2 themes; leave out "
               "projects without a fitting theme. Theme names short, in English.\n\nProjects:\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nReturn ONLY this JSON (no Markdown):\n"
                         "{\"themen\":[{\"name\":\"<theme>\",\"projekte\":[\"<exact name>\",\"<exact name>\"]}]}");
}

} // namespace tavrin::BrainThemePrompt
