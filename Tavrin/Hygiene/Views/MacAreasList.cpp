/*
 * Fills one area's list with rows and turns clicks on them into openings. A permissions or fleet
 * signal of the hygiene store rebuilds the rows from its current state, while a navigation change
 * in the main store only moves the highlight. A status row's page can be reached in two ways that
 * meet in openPane: its action arrives through actionChosen, a click elsewhere on the row through
 * the press and release handlers.
 */
#include "Tavrin/Hygiene/Views/MacAreasList.h"

#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/SecurityPanes.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QMouseEvent>

namespace tavrin {

MacAreasList::MacAreasList(WibbeltStore& store, HygieneStore& hygiene, MacArea area, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_hygiene(hygiene), m_area(area)
{
    setObjectName(QStringLiteral("macAreasList_") + macArea::raw(area));
    fitRows();
    connect(&hygiene, &HygieneStore::permissionsChanged, this, &MacAreasList::refresh);
    connect(&hygiene, &HygieneStore::fleetChanged, this, &MacAreasList::refresh);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            showSelection(m_store.state().mainSelection);
    });
    connect(this, &RowListView::actionChosen, this, &MacAreasList::runAction);
    refresh();
}

std::vector<ListRow> MacAreasList::rowsOf(const HygieneStore& hygiene, MacArea area)
{
    const HygieneState& state = hygiene.state();
    if (area == MacArea::machines)
        return MacRows::fleet(state.fleet);
    // The members are filled by position, so their order has to match the struct's declaration.
    // The time is read at each call, so what is due for review is judged afresh with every
    // refresh.
    return MacRows::security(
        {state.freigaben, state.freigabenScanning, state.agentRights, state.autostart, hygiene.now()});
}

void MacAreasList::refresh()
{
    rows().setRows(rowsOf(m_hygiene, m_area));
    showSelection(m_store.state().mainSelection);
}

void MacAreasList::runAction(const QString& key, const QString& action)
{
    if (key == MacRows::leitstandKey && action == MacRows::openLeitstand)
        m_hygiene.peers().running.openLeitstand();
    else if (action == MacRows::openPane)
        openPane(key);
}

void MacAreasList::openPane(const QString& key)
{
    // The key carries the address itself: what follows the five characters of "pane:" is the URL
    // that MacRows put there. Any other key is ignored.
    if (key.startsWith(u"pane:"))
        securityPanes::open(m_store, QUrl(key.mid(5)));
}

// A status row selects nothing: a click on it, away from its action, opens its setting. The
// action's own click is the delegate's and opens it once.
QString MacAreasList::paneAt(const QPoint& at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return {};
    const ListRow row = index.data(RowListModel::RowRole).value<ListRow>();
    // The row's layout is worked out again from the same row, rectangle and fonts to learn where
    // its buttons lie.
    if (!row.key.startsWith(u"pane:") || RowLayout::of(row, visualRect(index), RowFonts::of(this)).buttonAt(at))
        return {};
    return row.key;
}

void MacAreasList::mousePressEvent(QMouseEvent* event)
{
    // A press with another button, or away from a status row, clears the key, so the release after
    // it opens nothing.
    m_pressedPane = event->button() == Qt::LeftButton ? paneAt(event->position().toPoint()) : QString();
    SelectingList::mousePressEvent(event);
}

void MacAreasList::mouseReleaseEvent(QMouseEvent* event)
{
    const QString pane = event->button() == Qt::LeftButton ? paneAt(event->position().toPoint()) : QString();
    // Press and release must name the same row: pressing on the firewall row and letting go on the
    // disk row opens neither.
    const bool open = !pane.isEmpty() && pane == m_pressedPane;
    m_pressedPane.clear();
    SelectingList::mouseReleaseEvent(event);
    if (open)
        openPane(pane);
}

} // namespace tavrin
