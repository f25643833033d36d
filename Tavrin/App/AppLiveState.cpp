/*
 * Reads the store's state and the callout inbox into one flat JSON object, changing neither.
 */
#include "Tavrin/App/AppLiveState.h"

#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::appLiveState {

QJsonObject of(const WibbeltStore& store)
{
    const StoreState& state = store.state();
    // May be null; the three counts taken from it are then 0, the same as for an empty inbox.
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(store);
    return QJsonObject{
        {QStringLiteral("list"), mainLists::rawValue(state.mainList)},
        {QStringLiteral("selection"), state.mainSelection.value_or(QString())},
        {QStringLiteral("projects"), qint64(state.cachedFolders.size())},
        {QStringLiteral("eingang"), callouts ? qint64(callouts->list().eingangZurufe().size()) : qint64(0)},
        {QStringLiteral("paraProjekte"), callouts ? qint64(callouts->para().paraProjectRowCount()) : qint64(0)},
        {QStringLiteral("bereiche"), callouts ? qint64(callouts->para().areaCount()) : qint64(0)},
        {QStringLiteral("status"), state.statusLine()},
    };
}

} // namespace tavrin::appLiveState
