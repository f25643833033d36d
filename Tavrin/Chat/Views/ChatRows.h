#pragma once

// The chat page's transcript as list rows: one row per message, the speaker as its second
// line, and under an answer two chips per project it names that is still known (open its page,
// start its deep analysis). The empty hint stands alone while there are no messages. Pure.

#include "Tavrin/Chat/ChatMessage.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Store/FolderCache.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::chatRows {

inline const QString emptyTitle = QStringLiteral("Ask me about your projects.");
inline const QString emptyHint = QStringLiteral(
    "“Which projects do I have about food?” · “What is most promising?” · “Which ones rest unfairly?” — I know your "
    "portfolio and name the projects you can open or analyze right away.");

// What a chip does, with the project it acts on.
struct Chip {
    enum class Kind { Open, Analyse };
    Kind kind = Kind::Open;
    QUuid project;
    bool operator==(const Chip&) const = default;
};

// `speaker` is the mark beside each answer (the mascot); questions stand without one.
std::vector<ListRow> rows(const std::vector<ChatMessage>& messages, const std::vector<FolderCache>& projects,
                          const QString& persona, const std::optional<RowMark>& speaker = std::nullopt);
// The chip behind an action of the row with `key`; none when the caption names none.
std::optional<Chip> chipOf(const std::vector<ChatMessage>& messages, const std::vector<FolderCache>& projects,
                           const QString& key, const QString& caption);
QString openCaption(const FolderCache& project);
QString analyseCaption(const FolderCache& project);
// "Ask NAME…"
QString placeholder(const QString& persona);

} // namespace tavrin::chatRows
