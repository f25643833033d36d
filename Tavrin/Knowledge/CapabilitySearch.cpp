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
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

float length(const std::vector<float>& v)
{
    return std::sqrt(dot(v.data(), v.data(), v.size()));
}

// The cosine given both lengths: 0 when the sizes differ or a length is 0.
float cosineWith(const std::vector<float>& a, float aLength, const std::vector<float>& b, float bLength)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    const float norm = aLength * bLength;
    return norm > 0 ? dot(a.data(), b.data(), a.size()) / norm : 0;
}

} // namespace

float cosine(const std::vector<float>& a, const std::vector<float>& b)
{
    return cosineWith(a, length(a), b, length(b));
}

float vectorLength(const std::vector<float>& vector)
{
    return length(vector);
}

std::vector<CapabilityHit> search(const std::vector<IndexedCapability>& index, const std::vector<float>& query,
                                  qsizetype top, float minimum)
{
    std::vector<CapabilityHit> hits;
    if (query.empty() || top <= 0)
        return hits;
    // Scores and places first: only the hits kept are copied out. Equal scores keep the index's
    // order.
    const float queryLength = length(query);
    std::vector<std::pair<float, size_t>> scored;
    for (size_t i = 0; i < index.size(); ++i) {
        const float score = cosineWith(query, queryLength, index[i].embedding, index[i].length);
        if (score >= minimum)
            scored.emplace_back(score, i);
    }
    const auto kept = scored.begin() + std::min(qsizetype(scored.size()), top);
    std::partial_sort(scored.begin(), kept, scored.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    hits.reserve(size_t(kept - scored.begin()));
    for (auto it = scored.begin(); it != kept; ++it) {
        const IndexedCapability& entry = index[it->second];
        hits.push_back({entry.projectName, entry.projectPath, entry.capability, it->first});
    }
    return hits;
}

std::vector<CapabilityHit> searchText(const std::vector<IndexedCapability>& index, const QString& query, qsizetype top,
                                      float minimum)
{
    const std::optional<std::vector<float>> vector = Embedder::embed(query);
    return vector ? search(index, *vector, top, minimum) : std::vector<CapabilityHit>{};
}

} // namespace tavrin::capabilitySearch
