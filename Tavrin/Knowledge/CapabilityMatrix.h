#pragma once

// The vectors of a capability index laid out for searching, made once when the index is built:
// one column of all entries per dimension, so that a question reads only the columns of its own
// non-zero components (the local embedder's questions have a few dozen of 384). Scores come out
// bit for bit as the one-entry-at-a-time cosine gives them: the sums run in the same lanes and
// order, and a skipped term is an exact zero. Entries that cannot take that path (another size,
// a component that is not finite) are scored one by one.

#include "Tavrin/Knowledge/IndexedCapability.h"

#include <cstdint>
#include <vector>

namespace tavrin {

class CapabilityMatrix {
public:
    CapabilityMatrix() = default;
    explicit CapabilityMatrix(const std::vector<IndexedCapability>& index);

    // The cosine of `query` with every entry, by the entry's place in the index it was made of.
    std::vector<float> scores(const std::vector<IndexedCapability>& index, const std::vector<float>& query) const;
    size_t entryCount() const { return m_entryCount; }

private:
    size_t m_entryCount = 0;
    size_t m_dimension = 0;
    std::vector<std::uint32_t> m_rowEntry; // the index place of each row of the columns
    std::vector<float> m_rowLength;
    std::vector<float> m_columns; // dimension-major: component k of row r at k * rows + r
    std::vector<std::uint32_t> m_oneByOne; // index places scored on their own
};

} // namespace tavrin
