#pragma once

// What the main window shows of the features, told by the features themselves. Each feature's
// Views/ folder has one register function (Tavrin/Steering/Views/SteeringViews.cpp:
// registerSteeringViews) that adds its lists (widget, sidebar row, badge and live subtitle,
// row count, header actions and the signals after which they read differently), its pages and
// tool pages, its toolbar entries and its refresh steps; the application calls them all in one
// place (Tavrin/App/MainFeatures.cpp). The window reads this registry alone: a list, page or
// tool nobody registered shows no badge, the catalogue's subtitle and the empty state.

#include "Tavrin/MainWindow/ListText.h"
#include "Tavrin/MainWindow/ListWatch.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "Tavrin/MainWindow/Views/HeaderAction.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

class WibbeltStore;

// The grey line with a symbol a list shows when it has nothing to list.
struct ListEmptyLine {
    QString text;
    QString icon;

    bool operator==(const ListEmptyLine&) const = default;
};

// One list of the catalogue as its feature shows it. Every part may stay empty.
struct MainListEntry {
    // The sidebar group its row stands in; absent for the tiles and lists without a row.
    std::optional<SidebarSection> section;
    // The row's leading mark in place of the catalogue's symbol.
    std::function<QWidget*()> sidebarMark;
    // A new widget for the list column, without parent; empty while the list is still to come.
    std::function<QWidget*()> widget;
    // The badge and the live subtitle, read together.
    std::function<ListText(const QDateTime& now)> text;
    // The rows the list shows, for the automation bridge; empty: not counted.
    std::function<qsizetype(const QDateTime& now)> rowCount;
    // While the list has no widget yet: its empty line, when what it would list is known to be
    // empty; nothing while that is not known (the column then stays blank).
    std::function<std::optional<ListEmptyLine>(const QDateTime& now)> emptyLine;
    // The buttons beside the title, worked out afresh at each redraw.
    std::function<std::vector<HeaderAction>()> headerActions;
    // The signals after which the text and the header actions may read differently.
    ListWatch watch;
    // Work the list starts each time it comes on screen; it returns at once.
    std::function<void()> shown;
};

// A tool page ("tool:" routes), shown full width.
struct MainToolEntry {
    QString symbol;
    QString tip; // the tooltip of its entry in the toolbar's Tools menu
    bool sidebarRow = false; // a row in the sidebar's Tools group
    bool toolsMenu = false; // an entry of the toolbar's Tools menu
    // A new page without parent; empty while the tool is still to come (the empty state shows).
    std::function<QWidget*()> page;
};

// An action of the toolbar, standing before the window's own ones in the order registered.
struct ToolbarEntry {
    QString symbol;
    QString title;
    QString tip;
    std::function<void()> run;
};

class MainRegistry final {
public:
    // A page for the route's parameter, or nullptr when the parameter names nothing (a stale
    // id, an unknown section): the column then shows its empty state.
    using PageFactory = std::function<QWidget*(const QString& parameter)>;

    explicit MainRegistry(WibbeltStore& store);
    MainRegistry(const MainRegistry&) = delete;
    MainRegistry& operator=(const MainRegistry&) = delete;

    // The store every registered part works on.
    WibbeltStore& store() const { return m_store; }

    // A second registration of the same list, route kind, tool or step replaces the first
    // and says so in the log: two features claiming one thing is a mistake.
    void addList(MainList list, MainListEntry entry);
    // A feature takes over the stand-in of a list still to come (PlannedViews): no warning,
    // and the stand-in's sidebar place stays unless the entry names its own.
    void takeOverList(MainList list, MainListEntry entry);
    // Every kind but RouteKind::Tool, whose pages are the tools' (addTool).
    void addPage(RouteKind kind, PageFactory factory);
    // A bar the detail column keeps above the page of every route of the kind, outside its
    // scrolling: it stays in view and its width is the column's.
    void addPageBar(RouteKind kind, PageFactory factory);
    void addTool(MainTool tool, MainToolEntry entry);
    void addToolbarAction(ToolbarEntry entry);
    // Work a wide page starts each time it comes on screen, whoever builds the page; it
    // returns at once. Several may be added for one kind; they run in the order added.
    void addPageShown(RouteKind kind, std::function<void()> step);
    // Fills a hook point of the window's refresh (RefreshPlan::steps()).
    void addRefreshStep(const QString& name, MainWindowStore::Step step);
    // What asks for a new goal preset to a project (MainWindow::showGoals with a project).
    void setNewGoalForProject(std::function<void(const QUuid&)> ask) { m_newGoalForProject = std::move(ask); }
    // Asks for it; false while no feature answers.
    bool askNewGoalForProject(const QUuid& project) const;

    // The entry of a list; nullptr when nobody registered it.
    const MainListEntry* list(MainList list) const;
    // Every registered list, in catalogue order.
    std::vector<MainList> lists() const;
    bool hasPage(RouteKind kind) const;
    // The registered tools in catalogue order.
    std::vector<std::pair<MainTool, const MainToolEntry*>> tools() const;
    const std::vector<ToolbarEntry>& toolbarActions() const { return m_toolbar; }

    // The sidebar group of each list that has a row.
    std::map<MainList, SidebarSection> sidebarSections() const;
    // A new widget without parent, or nullptr.
    QWidget* makePage(RouteKind kind, const QString& parameter) const;
    QWidget* makePageBar(RouteKind kind, const QString& parameter) const;
    QWidget* makeList(MainList list) const;
    // The texts of a list; nothing for a list without them.
    ListText text(MainList list, const QDateTime& now) const;
    // The list's rows; −1 for a list that is not counted.
    qsizetype rowCount(MainList list, const QDateTime& now) const;
    std::vector<HeaderAction> headerActions(MainList list) const;
    // The empty line of a list without a widget; nothing for one that has a widget or none to say.
    std::optional<ListEmptyLine> emptyLine(MainList list, const QDateTime& now) const;
    // Starts the work registered for a list or a wide page that just came on screen.
    void listShown(MainList list) const;
    void pageShown(RouteKind kind) const;

    // Hands the refresh steps to the window's store slice.
    void connectRefreshSteps(MainWindowStore& window) const;

private:
    WibbeltStore& m_store;
    std::map<MainList, MainListEntry> m_lists;
    QHash<RouteKind, PageFactory> m_pages;
    QHash<RouteKind, PageFactory> m_pageBars;
    QHash<RouteKind, std::vector<std::function<void()>>> m_pageShown;
    std::map<MainTool, MainToolEntry> m_tools;
    std::vector<ToolbarEntry> m_toolbar;
    std::vector<std::pair<QString, MainWindowStore::Step>> m_steps;
    std::function<void(const QUuid&)> m_newGoalForProject;
};

} // namespace tavrin
