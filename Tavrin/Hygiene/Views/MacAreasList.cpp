#include "Tavrin/Hygiene/Views/MacAreasList.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

MacAreasList::MacAreasList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, MacArea area,
                           QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_hygiene(hygiene), m_doorman(doorman), m_area(area)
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
    return MacRows::security({state.freigaben, state.freigabenScanning, state.agentRights, state.autostart,
                              QDateTime::currentDateTimeUtc()});
}

void MacAreasList::refresh()
{
    rows().setRows(rowsOf(m_hygiene, m_area));
    showSelection(m_store.state().mainSelection);
}

void MacAreasList::runAction(const QString& key, const QString& action)
{
    if (key == MacRows::leitstandKey && action == MacRows::openLeitstand)
        m_doorman.openLeitstand();
    else if (key.startsWith(u"pane:") && action == MacRows::openPane)
        m_store.desktop().openLink(QUrl(key.mid(5)));
}

} // namespace tavrin
