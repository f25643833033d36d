#pragma once

// The one quiet line under the panel's cards: the most pressing situation, by a fixed order
// (two coding agents in one folder, an unfinished mission, storage advice, a machine under
// load, removals under way, work not saved at the end of the day, a new report, a help tip).
// Pure: what the features know comes in as Inputs.

#include "Tavrin/MenuBar/PanelTexts.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/MainList.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct QuietLine {
    struct Overlap {
        QString path;
        QString name;
    };
    // The help's situational hint: the feature it leads to, its filled text and its action.
    struct Tip {
        QString feature;
        QString text;
        QString action;

        bool operator==(const Tip&) const = default;
    };
    struct Inputs {
        std::optional<Overlap> overlap; // the first folder where both agents work
        std::vector<FolderCache> projects; // the store's known projects, in order
        panelTexts::DiskAdvice disk;
        bool underLoad = false;
        qsizetype openRemovals = 0;
        std::optional<QString> eveningLine;
        bool freshReport = false; // a fresh weekly digest, or quarterly alerts
        std::optional<Tip> tip;
    };

    enum class Kind { overlap, mission, storage, load, freeing, evening, report, tip };

    Kind kind = Kind::report;
    QString text;
    QString symbol;
    bool red = false; // else the secondary colour
    int maxLines = 1;
    // Where a click goes: a list with its selection, or the mission's project page.
    MainList list = MainList::Mac;
    std::optional<QString> selection;
    std::optional<QUuid> missionProject;
    QString tooltip;
    QString accessibility; // empty: the text
    std::optional<Tip> tip; // the tip row leads to the help's feature and can be dismissed

    static std::optional<QuietLine> pick(const Inputs& inputs);
    // The first known project whose record holds a mission not yet over.
    static std::optional<std::pair<FolderCache, Mission>> missionEntry(const std::vector<FolderCache>& projects);
    // The rows of `projects` that pick() reads, in their order: the first with a mission not yet
    // over and the first in the overlap's folder. Copying these alone keeps a refresh from
    // copying every project.
    static std::vector<FolderCache> projectsToPick(const std::vector<FolderCache>& projects,
                                                   const std::optional<Overlap>& overlap);

    bool operator==(const QuietLine&) const = default;
};

} // namespace tavrin
