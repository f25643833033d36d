/*
 * Keeps the factories features register per route kind and runs the stored one anew for each
 * request, so every call builds its own widget. A lookup that finds nothing gives nullptr, and the
 * pages of tool routes come from ToolRegistry instead.
 */
#include "Tavrin/MainWindow/Views/PageRegistry.h"

#include "Tavrin/MainWindow/MainWindowLog.h"
#include "Tavrin/MainWindow/Views/ToolRegistry.h"

namespace tavrin {

void PageRegistry::add(RouteKind kind, Factory factory)
{
    // Checked in debug builds only; make would never reach a tool factory stored here.
    Q_ASSERT_X(kind != RouteKind::Tool, "PageRegistry::add", "tool pages are registered with ToolRegistry::add");
    if (m_pages.contains(kind))
        qCWarning(lcMainWindow).noquote()
            << QStringLiteral("Route kind %1 registered twice: the later one stands").arg(int(kind));
    m_pages[kind] = std::move(factory);
}

void PageRegistry::addBar(RouteKind kind, Factory factory)
{
    if (m_bars.contains(kind))
        qCWarning(lcMainWindow).noquote()
            << QStringLiteral("Page bar of route kind %1 registered twice: the later one stands").arg(int(kind));
    m_bars[kind] = std::move(factory);
}

QWidget* PageRegistry::make(RouteKind kind, const QString& parameter) const
{
    if (kind == RouteKind::Tool)
        return m_tools.makePage(parameter);
    const auto found = m_pages.constFind(kind);
    return found == m_pages.constEnd() ? nullptr : (*found)(parameter);
}

QWidget* PageRegistry::makeBar(RouteKind kind, const QString& parameter) const
{
    const auto found = m_bars.constFind(kind);
    return found == m_bars.constEnd() ? nullptr : (*found)(parameter);
}

void PageRegistry::shown(RouteKind kind) const
{
    // A copy of the list, empty for a kind without steps, so a step that adds another does not
    // disturb the loop.
    for (const auto& step : m_shown.value(kind))
        step();
}

// The pointer leads into the map's own node, so it stays valid when other tabs are added.
const PageRegistry::ProjectTabPage* PageRegistry::projectTab(ProjectTab tab) const
{
    const auto found = m_projectTabs.find(tab);
    return found == m_projectTabs.end() ? nullptr : &found->second;
}

} // namespace tavrin
