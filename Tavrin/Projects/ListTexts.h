#pragma once

// The texts and small rules of the project list's toolbar, AI search bar and empty state.

#include "Tavrin/Projects/ListFilters.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin::ListTexts {

// How many rows of a kind the table shows, and how many there are: the number the sidebar reads
// for the same projects.
struct SliceCount {
    qsizetype shown = 0;
    qsizetype all = 0;
};

// "12 local · 3 GitHub · 2 selected", or "11 of 12 local · 2 of 3 GitHub" while filters hide some:
// the GitHub part only outside Local and with GitHub-only repositories, the selected part only with
// a selection; the empty parts dropped.
QString countLabel(SliceCount local, SourceFilter source, SliceCount remote, qsizetype selected);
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
