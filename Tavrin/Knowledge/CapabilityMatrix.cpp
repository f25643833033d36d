/*
 * Sorts the index entries into rows of a column-wise matrix and a list of those to be scored
 * alone, then scores a question against both. The constructor copies the vectors and keeps only
 * positions of the entries, so scores() must be given the same index in the same order. The
 * results match capabilitySearch's own cosine only while the lanes, their order of addition and
 * the final division agree with it.
 */
#include "Tavrin/Knowledge/CapabilityMatrix.h"

#include "Tavrin/Knowledge/CapabilitySearch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin {

namespace {

// The test that admits an entry to the columns: scores() skips zero components of the question,
// but zero times infinity or NaN is NaN, not the zero that a skip amounts to.
bool allFinite(const std::vector<float>& vector)
{
    return std::all_of(vector.begin(), vector.end(), [](float value) { return std::isfinite(value); });
}

// The running sum a component joins in capabilitySearch's dot product: four lanes over whole
// groups of four, the rest in the first.
size_t laneOf(size_t component, size_t dimension)
{
    // With 10 components, 0 to 7 go to lanes 0 to 3 in turn, and 8 and 9 both go to lane 0.
    return component < dimension - dimension % 4 ? component % 4 : 0;
}

} // namespace

CapabilityMatrix::CapabilityMatrix(const std::vector<IndexedCapability>& index) : m_entryCount(index.size())
{
    // The first entry that has a vector sets the dimension; entries of another size are scored one
    // by one.
    for (const IndexedCapability& entry : index) {
        if (!entry.embedding.empty()) {
            m_dimension = entry.embedding.size();
            break;
        }
    }
    for (size_t i = 0; i < index.size(); ++i) {
        const std::vector<float>& embedding = index[i].embedding;
        if (m_dimension > 0 && embedding.size() == m_dimension && allFinite(embedding)) {
            m_rowEntry.push_back(std::uint32_t(i));
            m_rowLength.push_back(index[i].length);
        } else {
            m_oneByOne.push_back(std::uint32_t(i));
        }
    }
    const size_t rows = m_rowEntry.size();
    m_columns.resize(rows * m_dimension);
    for (size_t r = 0; r < rows; ++r) {
        const float* source = index[m_rowEntry[r]].embedding.data();
        // With 3 rows, component 2 of row 1 lands at 2 * 3 + 1 = 7.
        for (size_t k = 0; k < m_dimension; ++k)
            m_columns[k * rows + r] = source[k];
    }
}

std::vector<float> CapabilityMatrix::scores(const std::vector<IndexedCapability>& index,
                                            const std::vector<float>& query) const
{
    std::vector<float> scores(m_entryCount, 0.0f);
    const float queryLength = capabilitySearch::vectorLength(query);
    const auto scoreAlone = [&](size_t i) {
        scores[i] = capabilitySearch::cosineWith(query, queryLength, index[i].embedding, index[i].length);
    };
    for (const std::uint32_t i : m_oneByOne)
        scoreAlone(i);
    const size_t rows = m_rowEntry.size();
    // The columns cannot be read with a question of another size; cosineWith() gives these entries
    // 0 for the mismatch.
    if (query.size() != m_dimension) {
        for (const std::uint32_t i : m_rowEntry)
            scoreAlone(i);
        return scores;
    }
    std::array<std::vector<float>, 4> lanes;
    for (std::vector<float>& lane : lanes)
        lane.assign(rows, 0.0f);
    for (size_t k = 0; k < m_dimension; ++k) {
        const float q = query[k];
        if (q == 0)
            continue; // adds an exact zero to every finite row's sum
        float* lane = lanes[laneOf(k, m_dimension)].data();
        const float* column = m_columns.data() + k * rows;
        for (size_t r = 0; r < rows; ++r)
            lane[r] += q * column[r];
    }
    for (size_t r = 0; r < rows; ++r) {
        // Grouped as in capabilitySearch's dot(): float addition is not associative, so another
        // grouping could change the last bits.
        const float dot = (lanes[0][r] + lanes[1][r]) + (lanes[2][r] + lanes[3][r]);
        const float norm = queryLength * m_rowLength[r];
        // A vector of length zero scores 0 instead of dividing by zero.
        scores[m_rowEntry[r]] = norm > 0 ? dot / norm : 0;
    }
    return scores;
}

} // namespace tavrin
