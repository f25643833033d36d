/*
 * The to-do store itself implements these requests, so finding its slice suffices.
 */
#include "Tavrin/Goals/TodoRequests.h"

#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

TodoRequests* TodoRequests::of(WibbeltStore& store)
{
    return store.findSlice<TodoStore>();
}

} // namespace tavrin
