#pragma once

// The project list page: the toolbar, the AI search bar, the funnel bar, the steering bar, the
// GitHub-only bar and the project table with its row actions, one under the other. The page holds the
// list's filters (started from the store's table request) and computes its rows from the store
// through the list pipeline: a search keystroke at once, a store change once per turn of the
// event loop, however many signals arrive. The table updates in place.

#include "Tavrin/Projects/ListFilters.h"
#include "Tavrin/Projects/ListPipeline.h"
#include "Tavrin/Projects/TableLookups.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrin {

class AiSearchBar;
class FunnelBarView;
class ProjectListEmptyState;
class ProjectListToolbar;
class ProjectTableView;
class RemoteBar;
class SteeringBar;
class WibbeltStore;

// What other features add to the steering cells' detail, by project path: the cost hint
// ("Cloud services", "$12/mo" …; the cost radar's when none is given) and the open goal's
// line; empty: nothing.
struct TableHints {
    std::function<std::optional<QString>(const QString& path)> costHint;
    std::function<std::optional<QString>(const QString& path)> goalLine;
};

class ProjectListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectListView)

public:
    ProjectListView(WibbeltStore& store, const MainTableRequest& request, TableHints hints = {},
                    QWidget* parent = nullptr);

    const ListFilters& filters() const { return m_filters; }
    void setFilters(const ListFilters& filters);
    const ListResult& result() const { return m_result; }

    ProjectTableView& table() const { return *m_table; }
    ProjectListToolbar& toolbar() const { return *m_toolbar; }
    FunnelBarView& funnel() const { return *m_funnel; }
    // Null while the steering feature is not attached to the store.
    SteeringBar* steeringBar() const { return m_steeringBar; }
    ProjectListEmptyState& emptyState() const { return *m_empty; }
    AiSearchBar& aiBar() const { return *m_aiBar; }
    // The bar of the GitHub-only rows; null without the lifecycle feature.
    RemoteBar* remoteBar() const { return m_remoteBar; }

    // Recomputes the rows and every bar now.
    void refresh();

Q_SIGNALS:
    // After each refresh.
    void refreshed();

private:
    void build();
    void connectStore();
    void scheduleRefresh();
    ListInputs inputs(const std::vector<SteeringItem>& steering, const QHash<QUuid, const SteeringItem*>& byId,
                      const std::vector<GitHubRepo>& remoteOnly, const QSet<QString>& aiHits) const;
    TableLookups lookups(const std::vector<SteeringItem>& steering) const;
    void showBars(const std::vector<SteeringItem>& steering, const ListInputs& in);

    WibbeltStore& m_store;
    ListFilters m_filters;
    ListResult m_result;
    // What the steering bar shows now.
    qint64 m_barVersion = -1;
    std::vector<SteeringItem> m_barVisible;
    TableHints m_hints;
    QTimer m_refreshSoon;
    ProjectListToolbar* m_toolbar = nullptr;
    AiSearchBar* m_aiBar = nullptr;
    FunnelBarView* m_funnel = nullptr;
    SteeringBar* m_steeringBar = nullptr;
    RemoteBar* m_remoteBar = nullptr;
    ProjectTableView* m_table = nullptr;
    ProjectListEmptyState* m_empty = nullptr;
};

} // namespace tavrin
