/*
 * Copies four values from the request; hideRetired and folder keep their defaults, so retired
 * projects start out hidden.
 */
#include "Tavrin/Projects/ListFilters.h"

namespace tavrin {

ListFilters ListFilters::from(const MainTableRequest& request)
{
    ListFilters filters;
    filters.steering = request.steering;
    filters.verdict = request.verdict;
    filters.search = request.search;
    filters.source = request.source;
    return filters;
}

} // namespace tavrin
