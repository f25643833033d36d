/*
 * Keeps the search as handed in and leaves the store unused.
 */
#include "Tavrin/Chat/ChatNotes.h"

namespace tavrin {

ChatNotes::ChatNotes(WibbeltStore& /*store*/, Search search) : m_search(std::move(search))
{
}

} // namespace tavrin
