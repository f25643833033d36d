/*
 * Keeps one entry per tool in an ordered map, which gives all() its order and makePage() its
 * lookup.
 */
#include "Tavrin/MainWindow/Views/ToolRegistry.h"

#include "Tavrin/MainWindow/Views/RegisterOnce.h"

#include <optional>

namespace tavrin {

void ToolRegistry::add(MainTool tool, MainToolEntry entry)
{
    registerOnce(m_tools, tool, std::move(entry), QStringLiteral("Tool ") + mainTools::rawValue(tool));
}

std::vector<std::pair<MainTool, const MainToolEntry*>> ToolRegistry::all() const
{
    std::vector<std::pair<MainTool, const MainToolEntry*>> tools;
    // The pointers lead into m_tools itself, so they must not outlive the registry.
    for (const auto& [tool, entry] : m_tools)
        tools.emplace_back(tool, &entry);
    return tools;
}

QWidget* ToolRegistry::makePage(const QString& raw) const
{
    const std::optional<MainTool> tool = mainTools::fromRawValue(raw);
    const auto found = tool ? m_tools.find(*tool) : m_tools.end();
    // Unknown text, an unregistered tool and an entry without a page function all end in nullptr.
    return found == m_tools.end() || !found->second.page ? nullptr : found->second.page();
}

} // namespace tavrin
