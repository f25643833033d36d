#include "Tavrin/MainWindow/MainListInputs.h"

#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

MainListInputs MainListInputs::fromStore(WibbeltStore& store, std::vector<SteeringItem> items)
{
    const StoreState& state = store.state();
    MainListInputs inputs;
    inputs.items = std::move(items);
    inputs.maxActiveProjects = state.config.maxActiveProjects;
    inputs.maintenance = state.config.maintenance;
    inputs.mainSearch = state.mainSearch;
    inputs.searchDocs = store.search().state().searchDocs;
    inputs.claudeLimits = state.claudeLimits;
    return inputs;
}

} // namespace tavrin
