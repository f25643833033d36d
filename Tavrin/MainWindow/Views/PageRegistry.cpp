#include "Tavrin/MainWindow/Views/PageRegistry.h"

#include <QWidget>

namespace tavrin {

PageRegistry& PageRegistry::shared()
{
    static PageRegistry* registry = [] {
        auto* filled = new PageRegistry; // lives as long as the process
        registerMainWindowPages(*filled);
        return filled;
    }();
    return *registry;
}

void PageRegistry::addPage(RouteKind kind, PageFactory factory)
{
    m_pages.insert(kind, std::move(factory));
}

void PageRegistry::addList(MainList list, ListFactory factory)
{
    m_lists.insert(list, std::move(factory));
}

QWidget* PageRegistry::makePage(RouteKind kind, WibbeltStore& store, const QString& parameter) const
{
    const auto found = m_pages.constFind(kind);
    return found == m_pages.constEnd() ? nullptr : (*found)(store, parameter);
}

QWidget* PageRegistry::makeList(MainList list, WibbeltStore& store) const
{
    const auto found = m_lists.constFind(list);
    return found == m_lists.constEnd() ? nullptr : (*found)(store, list);
}

} // namespace tavrin
