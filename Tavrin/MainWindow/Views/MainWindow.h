#pragma once

// The entry points of the main window. There is one window; it is built on first use and
// rebuilt when the held one is no longer visible (the user closed it). Every entry point writes
// the store's navigation state and then shows the window; nothing else is remembered here.

#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/ProjectTab.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

class MainRegistry;
class MainWindowView;
class WibbeltStore;

namespace MainWindow {

// With a list: shows that list and the selection (none clears it). Without one neither is
// touched. Then raises the window, building it when needed.
void show(std::optional<MainList> list = std::nullopt, std::optional<QString> select = std::nullopt);
// The project's detail page on `tab`, keeping the current list.
void showProject(const QUuid& project, ProjectTab tab);
// The tool's full-width page.
void showTool(MainTool tool);
// The web tool page on `address`, headed `title` (the address's text when there is none).
void showWebPage(const QUrl& address, const QString& title);
// The global shortcut: hides the window when it is the active one, else shows it.
void toggleFromShortcut();
// The goals list on its calendar; with a project, the goal sheet for a new goal of it.
void showGoals(std::optional<QUuid> preselect = std::nullopt);

// The window held now; nullptr before the first entry point.
MainWindowView* window();

// What the entry points work on: the registry the application assembled and its store. Until
// one is given, an empty registry over the shared store (nothing registered: empty states).
// Setting one lets any held window go.
void use(const MainRegistry& registry);
// The registry the entry points work on.
const MainRegistry& registry();
// Run on every show, before the window is raised (the window's data refresh).
void setOnShow(std::function<void()> refresh);
// Closes and lets go the held window (tests, quitting).
void release();

} // namespace MainWindow

} // namespace tavrin
