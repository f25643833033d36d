#pragma once

// Everything a feature adds to the application, told by the feature itself. Each feature's
// Views/ folder has one register function (Tavrin/Orchestrator/Views/OrchestratorViews.cpp:
// registerOrchestratorViews) that attaches its store slice and adds, each to the part that
// keeps it: its lists (widget, sidebar row, badge and live subtitle, row count, header actions
// and the signals after which they read differently), its pages, its tool pages and toolbar
// entries, the sections it adds to the composite pages, its settings panes, its refresh,
// start-up, launch and daily-check steps, its automation actions, snapshot keys and places, and
// the ports it answers; the application calls them all in one place (Tavrin/App/MainFeatures.cpp).
// The window, the settings and the automation bridge read this registry alone: a list or page
// nobody registered shows no badge, the catalogue's subtitle and the empty state; a tool nobody
// registered, its header over a blank page.

#include "Tavrin/MainWindow/Views/BridgeRegistry.h"
#include "Tavrin/MainWindow/Views/ListRegistry.h"
#include "Tavrin/MainWindow/Views/PageRegistry.h"
#include "Tavrin/MainWindow/Views/SectionRegistry.h"
#include "Tavrin/MainWindow/Views/SettingsPaneRegistry.h"
#include "Tavrin/MainWindow/Views/StepRegistry.h"
#include "Tavrin/MainWindow/Views/ToolRegistry.h"
#include "Tavrin/MainWindow/Views/WindowPorts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <utility>

namespace tavrin {

class MainRegistry final {
public:
    explicit MainRegistry(WibbeltStore& store) : m_store(store), m_pages(m_tools), m_steps(store), m_bridge(store) {}
    MainRegistry(const MainRegistry&) = delete;
    MainRegistry& operator=(const MainRegistry&) = delete;

    // The store every registered part works on.
    WibbeltStore& store() const { return m_store; }
    // The feature's store slice, attached at once (a second registration finds it attached).
    // Slices go in the order registered and are destroyed in the reverse order.
    template <class Slice, class... Args>
    Slice& attachSlice(Args&&... args)
    {
        return m_store.attachOnce<Slice>(std::forward<Args>(args)...);
    }

    ListRegistry& lists() { return m_lists; }
    const ListRegistry& lists() const { return m_lists; }
    PageRegistry& pages() { return m_pages; }
    const PageRegistry& pages() const { return m_pages; }
    ToolRegistry& tools() { return m_tools; }
    const ToolRegistry& tools() const { return m_tools; }
    SectionRegistry& sections() { return m_sections; }
    const SectionRegistry& sections() const { return m_sections; }
    SettingsPaneRegistry& settingsPanes() { return m_settingsPanes; }
    const SettingsPaneRegistry& settingsPanes() const { return m_settingsPanes; }
    StepRegistry& steps() { return m_steps; }
    const StepRegistry& steps() const { return m_steps; }
    BridgeRegistry& bridge() { return m_bridge; }
    const BridgeRegistry& bridge() const { return m_bridge; }
    WindowPorts& ports() { return m_ports; }
    const WindowPorts& ports() const { return m_ports; }

private:
    WibbeltStore& m_store;
    ListRegistry m_lists;
    ToolRegistry m_tools;
    PageRegistry m_pages; // reaches m_tools for the tool pages
    SectionRegistry m_sections;
    SettingsPaneRegistry m_settingsPanes;
    StepRegistry m_steps;
    BridgeRegistry m_bridge;
    WindowPorts m_ports;
};

} // namespace tavrin
