#pragma once

// Which widget shows a route kind and which list fills the list column for a MainList. Each
// feature registers its page and list factories in MainCatalogue.cpp; a kind or list nobody
// registered has no widget, and the window shows its empty state there.

#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/Store/MainList.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace tavrin {

class WibbeltStore;

class PageRegistry final {
public:
    // A page for the route's parameter, or nullptr when the parameter names nothing (a stale
    // id, an unknown section): the column then shows its empty state.
    using PageFactory = std::function<QWidget*(WibbeltStore& store, const QString& parameter)>;
    using ListFactory = std::function<QWidget*(WibbeltStore& store, MainList list)>;

    PageRegistry() = default;
    PageRegistry(const PageRegistry&) = delete;
    PageRegistry& operator=(const PageRegistry&) = delete;

    // The application's registry, filled by the catalogue on first use.
    static PageRegistry& shared();

    // A second registration of the same kind or list replaces the first.
    void addPage(RouteKind kind, PageFactory factory);
    void addList(MainList list, ListFactory factory);
    bool hasPage(RouteKind kind) const { return m_pages.contains(kind); }
    bool hasList(MainList list) const { return m_lists.contains(list); }

    // A new widget without parent, or nullptr.
    QWidget* makePage(RouteKind kind, WibbeltStore& store, const QString& parameter) const;
    QWidget* makeList(MainList list, WibbeltStore& store) const;

private:
    QHash<RouteKind, PageFactory> m_pages;
    QHash<MainList, ListFactory> m_lists;
};

// Registers every page and list the application has (MainCatalogue.cpp).
void registerMainWindowPages(PageRegistry& registry);

} // namespace tavrin
