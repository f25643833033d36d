#pragma once

// The main window's wide page for the route "table": the project list built from the store's
// table request. While the request stays the same the list keeps its state; a different
// request (another feature opening the table on a slice, a search or a source) builds the list
// anew, every filter, the sort and the confirmations starting again. The rows ticked in it
// are dropped when the page is left.

#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/Store/MainTableRequest.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

class MainRegistry;
class ProjectListView;
class WibbeltStore;

class ProjectTablePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectTablePage)

public:
    explicit ProjectTablePage(WibbeltStore& store, TableHints hints = {}, QWidget* parent = nullptr);

    ProjectListView* list() const { return m_list; }

Q_SIGNALS:
    // A new list was built for a new request.
    void listBuilt(tavrin::ProjectListView* list);

private:
    void follow();
    void dropTicks();

    WibbeltStore& m_store;
    TableHints m_hints;
    MainTableRequest m_request;
    // Whether the window's selection is the table: the ticks go when it stops being so.
    bool m_shown;
    QPointer<ProjectListView> m_list;
};

// Registers the page for RouteKind::Table; `hints` reach every list the page builds.
void registerProjectTable(MainRegistry& registry, TableHints hints = {});

} // namespace tavrin
