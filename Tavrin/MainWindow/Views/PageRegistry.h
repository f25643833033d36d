#pragma once

// The pages of the detail column the features add: a factory per route kind, the bar kept above
// the pages of a kind, the work a wide page starts when it comes on screen, and the tabs of a
// project's page a feature owns. Tool pages are the tools' (ToolRegistry), which it reaches.

#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace tavrin {

class ToolRegistry;

class PageRegistry final {
public:
    // A page for the route's parameter, or nullptr when the parameter names nothing (a stale
    // id, an unknown section): the column then shows its empty state.
    using Factory = std::function<QWidget*(const QString& parameter)>;
    // A new page for a tab of a project's page that a feature owns (the mission tab): the
    // project page shows it in place of its own page for that tab.
    using ProjectTabPage = std::function<QWidget*(QUuid project)>;

    explicit PageRegistry(const ToolRegistry& tools) : m_tools(tools) {}
    PageRegistry(const PageRegistry&) = delete;
    PageRegistry& operator=(const PageRegistry&) = delete;

    // Every kind but RouteKind::Tool, whose pages are the tools'. A second registration of the
    // same kind replaces the first and says so in the log.
    void add(RouteKind kind, Factory factory);
    // A bar the detail column keeps above the page of every route of the kind, outside its
    // scrolling: it stays in view and its width is the column's.
    void addBar(RouteKind kind, Factory factory);
    // Work a wide page starts each time it comes on screen, whoever builds the page; it
    // returns at once. Several may be added for one kind; they run in the order added.
    void addShown(RouteKind kind, std::function<void()> step) { m_shown[kind].push_back(std::move(step)); }
    void addProjectTab(ProjectTab tab, ProjectTabPage page) { m_projectTabs[tab] = std::move(page); }

    bool has(RouteKind kind) const { return m_pages.contains(kind); }
    // A new widget without parent, or nullptr.
    QWidget* make(RouteKind kind, const QString& parameter) const;
    QWidget* makeBar(RouteKind kind, const QString& parameter) const;
    // Starts the work registered for a wide page that just came on screen.
    void shown(RouteKind kind) const;
    // The feature's page of `tab`; nullptr when no feature owns the tab.
    const ProjectTabPage* projectTab(ProjectTab tab) const;

private:
    const ToolRegistry& m_tools;
    QHash<RouteKind, Factory> m_pages;
    QHash<RouteKind, Factory> m_bars;
    QHash<RouteKind, std::vector<std::function<void()>>> m_shown;
    std::map<ProjectTab, ProjectTabPage> m_projectTabs;
};

} // namespace tavrin
