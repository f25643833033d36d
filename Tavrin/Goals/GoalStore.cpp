#include "Tavrin/Goals/GoalStore.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

GoalStore::GoalStore(WibbeltStore& store) : m_store(store)
{
}

GoalStore::~GoalStore() = default;

} // namespace tavrin
