#pragma once

// The right-hand column: the page the store's selection route opens, a project's detail, or
// the empty state, with the status bar below. Every change of route (or of a project's tab)
// builds a fresh page, scrolled to the top; the same route keeps the page and its state.

#include "Tavrin/MainWindow/MainRoute.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QUuid;

namespace tavrin {

class DetailEmptyState;
class DetailStatusBar;
class MainRegistry;
class WibbeltStore;

class DetailColumn final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailColumn)
public:
    DetailColumn(WibbeltStore& store, const MainRegistry& registry, QWidget* parent = nullptr);

    // Reads the route again; rebuilds the page only when its identity changed. The status bar
    // follows the store by itself.
    void refresh();

    // The page shown, nullptr while the empty state shows.
    QWidget* page() const { return m_page; }
    // The route kind's bar above the page (a project's bar), nullptr for none.
    QWidget* pageBar() const { return m_bar; }
    // What the column shows: the route (a project's id in braces and its tab); empty for none.
    const QString& shownIdentity() const { return m_identity; }
    QScrollArea* scrollArea() const { return m_scroll; }
    DetailEmptyState& emptyState() const { return *m_empty; }
    DetailStatusBar& statusBar() const { return *m_statusBar; }

private:
    // The route's page, or nullptr; a project route only for a project the store knows.
    QWidget* buildPage(const MainRoute& route) const;
    QWidget* buildBar(const MainRoute& route) const;
    QString identity(const MainRoute& route) const;
    bool knowsProject(const QUuid& id) const;
    bool knowsRoute(const MainRoute& route) const;

    WibbeltStore& m_store;
    const MainRegistry& m_registry;
    QVBoxLayout* m_barSlot;
    QStackedLayout* m_stack;
    QScrollArea* m_scroll;
    DetailEmptyState* m_empty;
    DetailStatusBar* m_statusBar;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_bar;
    QString m_identity;
};

} // namespace tavrin
