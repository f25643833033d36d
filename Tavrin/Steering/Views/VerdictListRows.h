#pragma once

// The lines of the steering lists (Continuing, Parked, Stopped, Undecided, All Projects) as
// the list model takes them: headings, project rows with their marks and subtitles, quick
// verdicts on due parks and undecided rows, the Continuing limit warning and each list's empty
// line. Pure: the rows, the time, the limit and the search come in as arguments.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectSearch.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::VerdictListRows {

struct Inputs {
    const std::vector<SteeringItem>& items;
    QDateTime now;
    qint64 maxActiveProjects = 0;
    QString search;
    const QHash<QString, ProjectSearch::Doc>& searchDocs;
    // What a stopped project still costs (the cost radar's hint), by folder; none when empty.
    std::function<std::optional<QString>(const QString& path)> costHint = {};
    // The Focus list's paths, in its order (Continuing lists those projects first).
    QStringList focusPaths = {};
    // A Continuing row's subtitle: the project's open goal with its status, by folder; none
    // leaves the subtitle empty.
    std::function<std::optional<QString>(const QString& path)> goalNote = {};
};

// A project row's key: "row:" and its route.
QString keyOf(const QUuid& project);
// The lines of `list`; any list but the five above shows the Stopped list's lines.
std::vector<ListRow> rows(MainList list, const Inputs& inputs);
// A project's line on All Projects.
ListRow allProjectsRow(const SteeringItem& item, const QDateTime& now);
// The route preselection picks: on Stopped the first row still in the folder, elsewhere (and
// when none is) the first row; absent when the list shows no project.
std::optional<QString> firstRoute(MainList list, const std::vector<ListRow>& rows,
                                  const std::vector<SteeringItem>& items);
// The route of the project row after the one with `key`, else the one before; absent when the
// key names no row or the row is alone.
std::optional<QString> neighbourRoute(const std::vector<ListRow>& rows, const QString& key);

} // namespace tavrin::VerdictListRows
