#include "Tavrin/Knowledge/CapabilitySearch.h"

#include "Tavrin/AI/Embedder.h"

#include <algorithm>
#include <cmath>

namespace tavrin::capabilitySearch {

float cosine(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    float dot = 0;
    float aa = 0;
    float bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        dot += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    const float norm = std::sqrt(aa) * std::sqrt(bb);
    return norm > 0 ? dot / norm : 0;
}

std::vector<CapabilityHit> search(const std::vector<IndexedCapability>& index, const std::vector<float>& query,
                                  qsizetype top, float minimum)
{
    std::vector<CapabilityHit> hits;
    if (query.empty() || top <= 0)
        return hits;
    for (const IndexedCapability& entry : index) {
        const float score = cosine(query, entry.embedding);
        if (score >= minimum)
            hits.push_back({entry.projectName, entry.projectPath, entry.capability, score});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const CapabilityHit& a, const CapabilityHit& b) { return a.score > b.score; });
    if (qsizetype(hits.size()) > top)
        hits.resize(size_t(top));
    return hits;
}

std::vector<CapabilityHit> searchText(const std::vector<IndexedCapability>& index, const QString& query, qsizetype top,
                                      float minimum)
{
    const std::optional<std::vector<float>> vector = Embedder::embed(query);
    return vector ? search(index, *vector, top, minimum) : std::vector<CapabilityHit>{};
}

} // namespace tavrin::capabilitySearch
