#include "Tavrin/Hygiene/Views/MacAreasList.h"

#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

MacAreasList::MacAreasList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_hygiene(hygiene), m_doorman(doorman)
{
    setObjectName(QStringLiteral("macAreasList"));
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

std::vector<ListRow> MacAreasList::rowsOf(const HygieneStore& hygiene)
{
    const HygieneState& state = hygiene.state();
    std::vector<ListRow> rows{ListRow::section(QStringLiteral("security"), QStringLiteral("Security"))};
    for (ListRow& row : MacRows::security({state.freigaben, state.freigabenScanning, state.agentRights, state.autostart,
                                           QDateTime::currentDateTimeUtc()}))
        rows.push_back(std::move(row));
    std::vector<ListRow> machines = MacRows::fleet(state.fleet);
    if (!machines.empty())
        rows.push_back(ListRow::section(QStringLiteral("machines"), QStringLiteral("Other Machines")));
    std::ranges::move(machines, std::back_inserter(rows));
    return rows;
}

void MacAreasList::refresh()
{
    rows().setRows(rowsOf(m_hygiene));
    showSelection(m_store.state().mainSelection);
}

void MacAreasList::runAction(const QString& key, const QString& action)
{
    if (key == MacRows::leitstandKey && action == MacRows::openLeitstand)
        m_doorman.openLeitstand();
    else if (action == MacRows::openPane)
        openPane(key);
}

void MacAreasList::openPane(const QString& key)
{
    if (key.startsWith(u"pane:"))
        m_store.desktop().openLink(QUrl(key.mid(5)));
}

// A status row selects nothing: a click on it, away from its action, opens its setting. The
// action's own click is the delegate's and opens it once.
QString MacAreasList::paneAt(const QPoint& at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return {};
    const ListRow row = index.data(RowListModel::RowRole).value<ListRow>();
    if (!row.key.startsWith(u"pane:") || RowLayout::of(row, visualRect(index), RowFonts::of(this)).buttonAt(at))
        return {};
    return row.key;
}

void MacAreasList::mousePressEvent(QMouseEvent* event)
{
    m_pressedPane = event->button() == Qt::LeftButton ? paneAt(event->position().toPoint()) : QString();
    SelectingList::mousePressEvent(event);
}

void MacAreasList::mouseReleaseEvent(QMouseEvent* event)
{
    const QString pane = event->button() == Qt::LeftButton ? paneAt(event->position().toPoint()) : QString();
    const bool open = !pane.isEmpty() && pane == m_pressedPane;
    m_pressedPane.clear();
    SelectingList::mouseReleaseEvent(event);
    if (open)
        openPane(pane);
}

QWidget* thisMacList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, QWidget* loadList,
                     QWidget* usageList, std::vector<QWidget*> sections)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("thisMacList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (loadList)
        layout->addWidget(loadList);
    if (auto* list = qobject_cast<RowListView*>(usageList))
        list->fitRows();
    if (usageList)
        layout->addWidget(usageList);
    layout->addWidget(new MacAreasList(store, hygiene, doorman));
    for (QWidget* section : sections)
        layout->addWidget(section);
    layout->addStretch();
    scroll->setWidget(column);
    return scroll;
}

} // namespace tavrin
