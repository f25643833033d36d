#include "Tavrin/Store/MainTableRequest.h"

#include <QHashFunctions>

namespace tavrin {

size_t qHash(const MainTableRequest& request, size_t seed)
{
    // The fields in declaration order; enumerations by their raw texts, the verdict behind a
    // marker so that "absent" and any present verdict differ.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, enumToString(request.steering));
    seed = combine(seed, request.search);
    seed = combine(seed, enumToString(request.source));
    seed = combine(seed, request.verdict.has_value());
    if (request.verdict)
        seed = combine(seed, enumToString(*request.verdict));
    return seed;
}

} // namespace tavrin
