#include "Tavrin/Store/MainTableSpec.h"

#include <QHashFunctions>

namespace tavrin {

size_t qHash(const MainTableSpec& spec, size_t seed)
{
    // The fields in declaration order; enumerations by their raw texts, the verdict behind a
    // marker so that "absent" and any present verdict differ.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, enumToString(spec.steering));
    seed = combine(seed, spec.search);
    seed = combine(seed, enumToString(spec.source));
    seed = combine(seed, spec.verdict.has_value());
    if (spec.verdict)
        seed = combine(seed, enumToString(*spec.verdict));
    return seed;
}

} // namespace tavrin
