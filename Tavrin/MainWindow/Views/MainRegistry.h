#pragma once

// Everything a feature adds to the application, told by the feature itself. Each feature's
// Views/ folder has one register function (Tavrin/Orchestrator/Views/OrchestratorViews.cpp:
// registerOrchestratorViews) that attaches its store slice and adds its lists (widget, sidebar
// row, badge and live subtitle, row count, header actions and the signals after which they read
// differently), its pages and tool pages, its settings panes, the sections it adds to the
// composite pages, its toolbar entries, its refresh, start-up and daily-check steps, and its
// automation snapshot keys and actions; the application calls them all in one place
// (Tavrin/App/MainFeatures.cpp). The window, the settings and the automation bridge read this
// registry alone: a list or page nobody registered shows no badge, the catalogue's subtitle
// and the empty state; a tool nobody registered, its header over a blank page.

#include "HarniskRunApp/Bridge/NavigationResult.h"
#include "Tavrin/MainWindow/BridgeAction.h"
#include "Tavrin/MainWindow/CompositePage.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/ListText.h"
#include "Tavrin/MainWindow/ListWatch.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/MainWindow/SettingsSection.h"
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "Tavrin/MainWindow/VaultWriteBack.h"
#include "Tavrin/MainWindow/Views/HeaderAction.h"
#include "Tavrin/MainWindow/WebPagePort.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectTab.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

class ListRowSection;
class NotificationCenter;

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

// A part a feature adds to a composite page; the page shows the sections in ascending order.
struct CompositeSection {
    int order = 0;
    // A new widget without parent for the page's parameter (a project's id as text); nullptr
    // when the feature has nothing to show there.
    std::function<QWidget*(const QString& parameter)> make;
};

class MainRegistry final {
public:
    // Writes a feature's keys into the automation snapshot, read at `now`.
    using SnapshotReader = std::function<void(QMap<QString, QString>& snapshot, const QDateTime& now)>;

    // A page for the route's parameter, or nullptr when the parameter names nothing (a stale
    // id, an unknown section): the column then shows its empty state.
    using PageFactory = std::function<QWidget*(const QString& parameter)>;
    // Moves the window to one of the feature's places for the automation bridge's navigation.
    using Navigation = std::function<NavigationResult(const QMap<QString, QString>& parameters)>;

    explicit MainRegistry(WibbeltStore& store);
    MainRegistry(const MainRegistry&) = delete;
    MainRegistry& operator=(const MainRegistry&) = delete;

    // The store every registered part works on.
    WibbeltStore& store() const { return m_store; }

    // A second registration of the same list, route kind, tool or step replaces the first
    // and says so in the log: two features claiming one thing is a mistake.
    void addList(MainList list, MainListEntry entry);
    // A feature replaces the entry of a list it extends (the sessions, This Computer), built
    // over the entry it read with list(): no warning.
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
    // Whether the sidebar shows the Mail group: the mail feature says (its switch follows the
    // configuration, which the sidebar watches); hidden while no feature does.
    void setMailShown(std::function<bool()> shown) { m_mailShown = std::move(shown); }
    bool mailShown() const { return m_mailShown && m_mailShown(); }
    // What the settings' vault controls reach of the notes vault.
    void setVaultWriteBack(VaultWriteBack vault) { m_vaultWriteBack = std::move(vault); }
    const VaultWriteBack& vaultWriteBack() const { return m_vaultWriteBack; }
    // What the window shows of the web tool page: its address and heading.
    void setWebPage(WebPagePort page) { m_webPage = std::move(page); }
    const WebPagePort& webPage() const { return m_webPage; }

    // The feature's store slice, attached at once (a second registration finds it attached).
    // Slices go in the order registered and are destroyed in the reverse order.
    template <class Slice, class... Args>
    Slice& attachSlice(Args&&... args)
    {
        return m_store.attachOnce<Slice>(std::forward<Args>(args)...);
    }
    // Work run once when the store's start-up has ended, in the order registered.
    void addStartStep(std::function<void()> step) { m_startSteps.push_back(std::move(step)); }
    // Work run once at launch, when the desktop's notification centre is there, in the order
    // registered: a feature posts through the centre and takes the desktop's services it holds
    // for the program's life (a global shortcut), which it hands back to be kept.
    using LaunchStep = std::function<std::shared_ptr<void>(NotificationCenter& notifications)>;
    void addLaunchStep(LaunchStep step) { m_launchSteps.push_back(std::move(step)); }
    // Fills a hook point of the store's periodic pass (DailyCheck::firstPassSteps() and
    // hourlyPassSteps()).
    void addDailyCheckStep(const QString& name, DailyCheck::Step step);
    // A section of the settings and its pane: the settings list shows a row for it in the
    // section's order, and its route ("settings:" and the raw text) opens the pane.
    void addSettingsPane(SettingsSection section, std::function<QWidget*()> factory);
    // A section of a composite page (the project page, Today, This Computer).
    void addSection(CompositePage page, CompositeSection section);
    // Rows of a feature in another feature's list (ListRowSection), made for each widget of it.
    using ListSectionFactory = std::function<ListRowSection*(QObject* parent)>;
    void addListSection(MainList list, ListSectionFactory make) { m_listSections[list].push_back(std::move(make)); }
    // New sections for a widget of the list, children of `parent`, in the order registered.
    std::vector<ListRowSection*> makeListSections(MainList list, QObject* parent) const;
    // A new page for a tab of a project's page that a feature owns (the mission tab): the
    // project page shows it in place of its own page for that tab.
    using ProjectTabPage = std::function<QWidget*(QUuid project)>;
    void addProjectTab(ProjectTab tab, ProjectTabPage page) { m_projectTabs[tab] = std::move(page); }
    // The feature's page of `tab`; nullptr when no feature owns the tab.
    const ProjectTabPage* projectTab(ProjectTab tab) const
    {
        const auto found = m_projectTabs.find(tab);
        return found == m_projectTabs.end() ? nullptr : &found->second;
    }
    // The keys a feature adds to the automation snapshot.
    void addSnapshotKeys(SnapshotReader reader) { m_snapshotReaders.push_back(std::move(reader)); }
    // What a feature knows of the machine (a volume's level, the memory pressure), added to
    // the readings of the machine's badge and gauges in the order registered; `watch` names the
    // signals after which it reads differently, which the This Computer list then follows too.
    using MachineReading = std::function<void(listBadges::MachineReadings& readings)>;
    void addMachineReading(MachineReading reading, ListWatch watch);
    // `readings` with every feature's reading applied.
    void readMachine(listBadges::MachineReadings& readings) const;
    // The signals of every machine reading registered so far.
    const ListWatch& machineWatch() const { return m_machineWatch; }
    // An action of the automation bridge; names are unique across the features.
    void addAction(const QString& name, BridgeAction action);
    // A feature's actions and snapshot keys, working on store().
    void addBridge(const BridgeFeature& feature);
    // A place of the feature the automation bridge's navigation reaches by `route`; routes are
    // unique across the features and the bridge's own.
    void addNavigation(const QString& route, Navigation navigation);
    // What a feature reads of the parameters of the bridge's route "main" (the help's start tab
    // and question), run in the order added before the window moves.
    using MainRouteStep = std::function<void(const QMap<QString, QString>& parameters)>;
    void addMainRouteStep(MainRouteStep step) { m_mainRouteSteps.push_back(std::move(step)); }
    const std::vector<MainRouteStep>& mainRouteSteps() const { return m_mainRouteSteps; }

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
    void runStartSteps() const;
    // What the launch steps handed back, for the caller to keep while the program runs.
    std::vector<std::shared_ptr<void>> runLaunchSteps(NotificationCenter& notifications) const;
    // Every registered settings section, in the list's order.
    std::vector<SettingsSection> settingsSections() const;
    // A new pane without parent, or nullptr when nobody registered the section.
    QWidget* makeSettingsPane(const QString& raw) const;
    // New widgets for the sections of the page, in order; those with nothing to show are left out.
    std::vector<QWidget*> makeSections(CompositePage page, const QString& parameter, SectionOrders orders = {}) const;
    const std::vector<SnapshotReader>& snapshotReaders() const { return m_snapshotReaders; }
    // Every registered action by name.
    const std::map<QString, BridgeAction>& actions() const { return m_actions; }
    // Every registered navigation by route.
    const std::map<QString, Navigation>& navigations() const { return m_navigations; }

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
    std::function<bool()> m_mailShown;
    VaultWriteBack m_vaultWriteBack;
    WebPagePort m_webPage;
    std::vector<std::function<void()>> m_startSteps;
    std::vector<LaunchStep> m_launchSteps;
    struct SettingsPane {
        SettingsSection section;
        std::function<QWidget*()> make;
    };
    std::map<QString, SettingsPane> m_settingsPanes; // by raw text
    std::map<CompositePage, std::vector<CompositeSection>> m_sections;
    std::map<MainList, std::vector<ListSectionFactory>> m_listSections;
    std::vector<SnapshotReader> m_snapshotReaders;
    std::map<QString, BridgeAction> m_actions;
    std::map<QString, Navigation> m_navigations;
    std::vector<MainRouteStep> m_mainRouteSteps;
    std::vector<MachineReading> m_machineReadings;
    ListWatch m_machineWatch;
    std::map<ProjectTab, ProjectTabPage> m_projectTabs;
};

} // namespace tavrin
