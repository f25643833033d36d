#pragma once

namespace tavrin {

class MainRegistry;

// The to-do list with its badge and header actions, the to-do page, and the to-do editor
// shown while the store holds a request.
void registerTodoViews(MainRegistry& registry);

} // namespace tavrin
