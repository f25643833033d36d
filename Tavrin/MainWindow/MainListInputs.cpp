/*
 * Gathers the readings behind the main window's lists into one plain MainListInputs value. The
 * configuration, search and limits are copied straight from the store's state, while the doorman
 * and steering readings depend on their slice being attached. Fields this code does not touch keep
 * the defaults from the header.
 */
#include "Tavrin/MainWindow/MainListInputs.h"

#include "Tavrin/Doorman/ActivityEntries.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

namespace tavrin {

MainListInputs MainListInputs::fromStore(WibbeltStore& store, std::optional<std::vector<SteeringItem>> items)
{
    const StoreState& state = store.state();
    MainListInputs inputs;
    // Rows from the caller win even when the vector is empty; the steering slice's rows are read
    // only when no vector was given.
    if (items)
        inputs.items = std::move(*items);
    else if (const SteeringStore* steering = store.findSlice<SteeringStore>())
        inputs.items = steering->steeringItems();
    inputs.maxActiveProjects = state.config.maxActiveProjects;
    inputs.maintenance = state.config.maintenance;
    inputs.mainSearch = state.mainSearch;
    inputs.arbeitDays = state.arbeitDays;
    inputs.searchDocs = store.search().state().searchDocs;
    inputs.claudeLimits = state.claudeLimits;
    if (const DoormanStore* doorman = store.findSlice<DoormanStore>()) {
        const DoormanState& found = doorman->state();
        inputs.today.doormanMatches = found.doormanMatches;
        inputs.workingProjects = SessionWatch::byProject(found.sessions);
        inputs.running = found.running;
        inputs.eveningReport = found.eveningReport;
    }
    // Asks for the slice even if the caller gave its own rows: without it the count stays absent,
    // which is not the same as zero.
    if (store.findSlice<SteeringStore>())
        inputs.activityEntries = qsizetype(ActivityEntries::ofStore(store, state.arbeitDays, dates::now()).size());
    return inputs;
}

} // namespace tavrin
