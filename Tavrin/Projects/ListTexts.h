#pragma once

// The texts and small rules of the project list's toolbar, AI search bar and empty state.

#include "Tavrin/Projects/ListFilters.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin::ListTexts {

// "12 local · 3 GitHub · 2 selected": the GitHub part only outside Local and with GitHub-only
// repositories, the selected part only with a selection; the empty parts dropped.
QString countLabel(qsizetype visibleLocal, SourceFilter source, qsizetype remoteOnly, qsizetype selected);
// The Select button: every visible project already selected empties the selection, anything
// else selects exactly the visible ones.
QSet<QUuid> selectToggled(const std::vector<QUuid>& visible, const QSet<QUuid>& selected);
QString deepLabel(qsizetype selected);
QString inventoryTip(qsizetype remoteOnly);
// Return in the search field asks the AI unless the text is blank (spaces and tabs).
bool returnAsksAI(const QString& search);
QString readingAll(qsizetype projects);

// The placeholder over an empty table.
struct EmptyState {
    enum class Kind { Search, Slice, GitHubOnly, ChooseFolder };
    Kind kind = Kind::Slice;
    QString title;
    QString symbol;
    QString description;
    bool searchEnabled = false; // the "Search with AI" button of the search case

    bool operator==(const EmptyState&) const = default;
};

EmptyState emptyState(const ListFilters& filters, bool hasWatchFolder, bool aiSearching, bool aiFoundNothing);

} // namespace tavrin::ListTexts
