/*
 * Shows the page for the store's current selection, with an optional bar above it and the status
 * bar below. refresh() parses the selection, condenses it into an identity text and rebuilds bar
 * and page when that text changes or a page is still missing. Both come from the registry's
 * factories, and knowsRoute() decides beforehand whether the route may have them at all. The
 * constructor calls refresh() last, because it needs the finished layouts and child widgets.
 */
#include "Tavrin/MainWindow/Views/DetailColumn.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/DetailEmptyState.h"
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/PageFrame.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

DetailColumn::DetailColumn(WibbeltStore& store, const MainRegistry& registry, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_registry(registry),
      m_barSlot(new QVBoxLayout),
      m_stack(new QStackedLayout),
      m_scroll(new QScrollArea(this)),
      m_empty(new DetailEmptyState(this)),
      m_statusBar(new DetailStatusBar(store, this))
{
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); // shown whenever there is more to see
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_barSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_barSlot);
    // The stretch gives the stack all spare height, which keeps the divider and the status bar at
    // the bottom edge.
    column->addLayout(m_stack, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    Color::setTextColor(divider, Color::primary(palette(), 0.12));
    column->addWidget(divider);
    column->addWidget(m_statusBar);
    refresh();
}

QString DetailColumn::identity(const MainRoute& route) const
{
    if (route.kind == RouteKind::None)
        return {};
    // The tab is part of the identity, so switching it builds a new page. Passing the id through
    // QUuid makes different spellings of one id, such as upper and lower case, compare equal.
    if (route.kind == RouteKind::Project) // one page per project and tab
        return QUuid::fromString(route.parameter).toString() + u'|' + enumToString(m_store.state().mainTab);
    return m_store.state().mainSelection.value_or(QString());
}

// A project is known by its cached row (the steering rows are one per cached project).
bool DetailColumn::knowsProject(const QUuid& id) const
{
    const auto& rows = m_store.state().cachedFolders;
    return std::ranges::any_of(rows, [&](const FolderCache& row) { return row.id == id; });
}

bool DetailColumn::knowsRoute(const MainRoute& route) const
{
    // Wide routes get neither page nor bar in this column.
    if (route.kind == RouteKind::None || route.isWide())
        return false;
    // a project that is gone has no page
    return route.kind != RouteKind::Project || knowsProject(QUuid::fromString(route.parameter));
}

QWidget* DetailColumn::buildPage(const MainRoute& route) const
{
    return knowsRoute(route) ? m_registry.pages().make(route.kind, route.parameter) : nullptr;
}

QWidget* DetailColumn::buildBar(const MainRoute& route) const
{
    return knowsRoute(route) ? m_registry.pages().makeBar(route.kind, route.parameter) : nullptr;
}

void DetailColumn::refresh()
{
    const StoreState& state = m_store.state();
    const MainRoute route = MainRoute::parse(state.mainSelection);
    const QString identity = this->identity(route);
    // The second condition tries again while a route has no page: a project selected before its
    // cached row arrives gets its page on a later refresh, although the identity has not changed.
    if (identity != m_identity || (!identity.isEmpty() && !m_page)) {
        m_identity = identity;
        // The old page may be the one whose click changed the route.
        WidgetSwap::replaceContent(*m_scroll, nullptr);
        WidgetSwap::retire(m_bar);
        // The bar sits in its own slot outside the scroll area, so it stays in place while the
        // page scrolls.
        m_bar = buildBar(route);
        if (m_bar)
            m_barSlot->addWidget(m_bar);
        m_page = buildPage(route);
        if (m_page) {
            // m_page keeps pointing to the page itself, not to the frame around it. As a QPointer
            // it turns null once the page is deleted.
            m_scroll->setWidget(new PageFrame(m_page));
            m_scroll->verticalScrollBar()->setValue(0);
        }
    }
    // Under a bar a page nobody supplies leaves the area blank: the bar still leads elsewhere.
    m_stack->setCurrentWidget(m_page || m_bar ? static_cast<QWidget*>(m_scroll) : m_empty);
    // This runs on every refresh, even with the same identity, because the current list or the
    // watched folders may have changed meanwhile.
    if (!m_page && !m_bar)
        m_empty->show(state.mainList, !state.config.watchedFolders.empty());
}

} // namespace tavrin
