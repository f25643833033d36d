/*
 * Measures vectors and picks the best matches for a question. A text is embedded first, the matrix
 * then scores every entry, and one pass over the scores keeps a short sorted list from which the
 * hits are made. The matrix relies on the exact summation in dot(), so the two must change
 * together.
 */
#include "Tavrin/Knowledge/CapabilitySearch.h"

#include "Tavrin/AI/Embedder.h"

#include <algorithm>
#include <cmath>

namespace tavrin::capabilitySearch {

namespace {

// Four running sums, so that the compiler can keep them in one vector register.
float dot(const float* a, const float* b, size_t n)
{
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    // The one to three components left over join the first sum, as laneOf() in
    // CapabilityMatrix.cpp expects: with 6 components, 4 and 5 go to s0.
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

float length(const std::vector<float>& v)
{
    return std::sqrt(dot(v.data(), v.data(), v.size()));
}

} // namespace

float cosineWith(const std::vector<float>& a, float aLength, const std::vector<float>& b, float bLength)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    const float norm = aLength * bLength;
    // The comparison also fails for a NaN norm, so such a pair scores 0 as one with a zero length
    // does.
    return norm > 0 ? dot(a.data(), b.data(), a.size()) / norm : 0;
}

float cosine(const std::vector<float>& a, const std::vector<float>& b)
{
    return cosineWith(a, length(a), b, length(b));
}

float vectorLength(const std::vector<float>& vector)
{
    return length(vector);
}

std::vector<CapabilityHit> search(const std::vector<IndexedCapability>& index, const CapabilityMatrix& matrix,
                                  const std::vector<float>& query, qsizetype top, float minimum)
{
    std::vector<CapabilityHit> hits;
    if (query.empty() || top <= 0)
        return hits;
    // The best `top` so far, best first; a later entry with an equal score stays behind the
    // earlier one. Only the hits kept are copied out.
    const std::vector<float> scores = matrix.scores(index, query);
    std::vector<std::pair<float, size_t>> kept;
    // One place more than `top`, because a new score is inserted before the worst one is dropped.
    kept.reserve(size_t(top) + 1);
    for (size_t i = 0; i < scores.size(); ++i) {
        const float score = scores[i];
        // Written as !(score >= minimum) so that a NaN score is dropped too. Once the list is
        // full, a score equal to the worst kept one is refused, which leaves the earlier entry in
        // place.
        if (!(score >= minimum) || (qsizetype(kept.size()) == top && !(score > kept.back().first)))
            continue;
        // With `top` 3 and 0.9, 0.6, 0.3 kept, a new 0.6 goes in before the 0.3, behind the equal
        // score, and the 0.3 then falls out.
        auto place = std::find_if(kept.begin(), kept.end(), [score](const auto& held) { return score > held.first; });
        kept.insert(place, {score, i});
        if (qsizetype(kept.size()) > top)
            kept.pop_back();
    }
    hits.reserve(kept.size());
    for (const auto& [score, i] : kept) {
        const IndexedCapability& entry = index[i];
        hits.push_back({entry.projectName, entry.projectPath, entry.capability, score});
    }
    return hits;
}

std::vector<CapabilityHit> searchText(const std::vector<IndexedCapability>& index, const CapabilityMatrix& matrix,
                                      const QString& query, qsizetype top, float minimum)
{
    const std::optional<std::vector<float>> vector = Embedder::embed(query);
    return vector ? search(index, matrix, *vector, top, minimum) : std::vector<CapabilityHit>{};
}

} // namespace tavrin::capabilitySearch
