/*
 * Turns messages into list rows and a clicked chip back into its project. A row keeps no project
 * id for its chips, so chipOf() finds the message by its key and rebuilds the captions until one
 * equals the clicked text. rows() and chipOf() must therefore share keyOf() and the two caption
 * functions, and both need the same messages and projects.
 */
#include "Tavrin/Chat/Views/ChatRows.h"

#include "Tavrin/Chat/ChatMarkdown.h"

namespace tavrin::chatRows {

namespace {

// The pointer leads into the given vector and holds only while that vector is unchanged; null
// means that no project has the id.
const FolderCache* projectWithId(const std::vector<FolderCache>& projects, const QUuid& id)
{
    for (const FolderCache& project : projects) {
        if (project.id == id)
            return &project;
    }
    return nullptr;
}

QString keyOf(const ChatMessage& message)
{
    return QStringLiteral("msg:") + message.id.toString(QUuid::WithoutBraces);
}

} // namespace

// A gem score of 87 gives "Atlas 87", no score just "Atlas". The text also identifies the chip in
// chipOf(), so a change here affects both.
QString openCaption(const FolderCache& project)
{
    const std::optional<qint64> gem = project.gemScore();
    return project.displayName + (gem ? QStringLiteral(" ") + QString::number(*gem) : QString());
}

QString analyseCaption(const FolderCache& project)
{
    return QStringLiteral("🔬 ") + project.displayName;
}

QString placeholder(const QString& persona)
{
    return QStringLiteral("Ask ") + persona + QStringLiteral("…");
}

std::vector<ListRow> rows(const std::vector<ChatMessage>& messages, const std::vector<FolderCache>& projects,
                          const QString& persona, const std::optional<RowMark>& speaker)
{
    std::vector<ListRow> out;
    if (messages.empty()) {
        ListRow hint = ListRow::item(QStringLiteral("empty"), emptyTitle, emptyHint, std::nullopt, {});
        hint.titleLines = 1;
        out.push_back(hint);
        return out;
    }
    for (const ChatMessage& message : messages) {
        // The agent's Markdown as it reads rendered; the user's own words stand as typed.
        const QString text = message.isUser ? message.text : chatMarkdown::readable(message.text);
        ListRow row = ListRow::item(keyOf(message), text, message.isUser ? QStringLiteral("You") : persona,
                                    std::nullopt, {});
        row.titleLines = 60;
        row.titleWeight = QFont::Normal;
        // Questions carry no mark, and no row reserves space for one.
        row.markSpace = false;
        if (!message.isUser)
            row.mark = speaker;
        for (const QUuid& id : message.referencedIds) {
            const FolderCache* project = projectWithId(projects, id);
            if (!project) // removed since the answer
                continue;
            // Both chips of a project stay together, in the order in which the message lists its
            // ids.
            row.actions << RowAction::offered(openCaption(*project),
                                              QStringLiteral("Open ") + project->displayName
                                                  + QStringLiteral(" on its project page"));
            row.actions << RowAction::offered(analyseCaption(*project),
                                              QStringLiteral("Start a deep analysis of ") + project->displayName);
        }
        out.push_back(row);
    }
    return out;
}

std::optional<Chip> chipOf(const std::vector<ChatMessage>& messages, const std::vector<FolderCache>& projects,
                           const QString& key, const QString& caption)
{
    for (const ChatMessage& message : messages) {
        if (keyOf(message) != key)
            continue;
        // For a project Atlas with gem 87, "Atlas 87" gives Open and "🔬 Atlas" gives Analyse.
        for (const QUuid& id : message.referencedIds) {
            const FolderCache* project = projectWithId(projects, id);
            if (!project)
                continue;
            if (caption == openCaption(*project))
                return Chip{Chip::Kind::Open, id};
            if (caption == analyseCaption(*project))
                return Chip{Chip::Kind::Analyse, id};
        }
    }
    return std::nullopt;
}

} // namespace tavrin::chatRows
