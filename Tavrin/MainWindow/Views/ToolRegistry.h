#pragma once

// The tool pages ("tool:" routes) the features add, with their sidebar rows and Tools menu
// entries, and the features' actions of the toolbar.

#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/MainWindow/Views/MainToolEntry.h"
#include "Tavrin/MainWindow/Views/ToolbarEntry.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class QWidget;

namespace tavrin {

class ToolRegistry final {
public:
    ToolRegistry() = default;
    ToolRegistry(const ToolRegistry&) = delete;
    ToolRegistry& operator=(const ToolRegistry&) = delete;

    // A second registration of the same tool replaces the first and says so in the log.
    void add(MainTool tool, MainToolEntry entry);
    void addToolbarAction(ToolbarEntry entry) { m_toolbar.push_back(std::move(entry)); }

    // The registered tools in catalogue order.
    std::vector<std::pair<MainTool, const MainToolEntry*>> all() const;
    // A new page without parent for the tool of the raw text, or nullptr.
    QWidget* makePage(const QString& raw) const;
    const std::vector<ToolbarEntry>& toolbarActions() const { return m_toolbar; }

private:
    std::map<MainTool, MainToolEntry> m_tools;
    std::vector<ToolbarEntry> m_toolbar;
};

} // namespace tavrin
