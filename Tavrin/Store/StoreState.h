#pragma once

// The shared state that the views read from the store, with the initial value of each field.
// Fields of features that are still to come join their own slices when those are built.

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/AgentProgress.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/MainTableRequest.h"
#include "Tavrin/Store/ProjectTab.h"
#include "Tavrin/Store/ScanMode.h"
#include "common/StatusEntry.h"
#include "common/StatusText.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct StoreState {
    // Configuration, scanning and the project list.
    WibbeltConfig config;
    std::vector<FolderCache> cachedFolders; // in the folder cache order
    std::vector<ProjectScanner::DiscoveredProject> discoveredProjects;
    bool isScanning = false;
    // The latest message, written only by WibbeltStore::reportFailure and its twins.
    StatusEntry status{StatusSeverity::Info, QStringLiteral("Ready"), {}, {}};
    // A watch folder the user named that cannot be searched: it stays on the status line ahead
    // of the passing messages until the folders are mended.
    std::optional<QString> watchFolderProblem;
    std::optional<QString> currentScanProject;
    QSet<QUuid> selectedProjectIds;
    ScanMode scanMode = ScanMode::Git;
    qint64 scanTotal = 0;
    qint64 scanCompleted = 0;
    std::optional<std::vector<AgentProgress>> agentStatus;

    // The main window's navigation: what it shows is decided by these alone. The selection is
    // the detail column's route; none means the list alone. Change the selection through
    // WibbeltStore::setMainSelection, which brings the tab back to the overview.
    MainList mainList = MainList::Heute;
    std::optional<QString> mainSelection;
    ProjectTab mainTab = ProjectTab::Overview;
    MainTableRequest mainTable;
    QString mainSearch;

    // The status line as shown: a standing watch-folder problem first, then the latest message.
    QString shownStatus() const
    {
        const QString latest = statusLine();
        if (!watchFolderProblem)
            return latest;
        if (latest.isEmpty() || latest == QStringLiteral("Ready"))
            return *watchFolderProblem;
        return *watchFolderProblem + QStringLiteral(" · ") + latest;
    }
    // The latest message with the mark of its severity.
    QString statusLine() const { return statusText::shown(status); }
    // Whether the line as shown tells of a failure: the latest message's or a watch folder's.
    bool statusIsFailure() const { return watchFolderProblem.has_value() || status.tellsOfFailure(); }
};

} // namespace tavrin
