#include "Tavrin/Callouts/Views/CalloutRowList.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CalloutRowList::CalloutRowList(WibbeltStore& store, QWidget* parent) : SelectingList(store, parent) {}

// The selection is applied last, so that it is matched against the new rows and the new first
// route rather than the replaced ones.
void CalloutRowList::show(std::vector<ListRow> lines, std::optional<QString> firstRoute)
{
    rows().setRows(std::move(lines));
    setFirstRoute(std::move(firstRoute));
    showSelection(store().state().mainSelection);
}

} // namespace tavrin
