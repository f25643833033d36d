#pragma once

// Which capabilities of the index answer a question: every entry scored by the cosine
// similarity of its vector with the question's, the best first. Pure; safe on any thread, so
// that the page searches off the GUI thread.

#include "Tavrin/Knowledge/CapabilityMatrix.h"
#include "Tavrin/Knowledge/IndexedCapability.h"

#include <QString>

#include <vector>

namespace tavrin {

struct CapabilityHit {
    QString project;
    QString path;
    Capability capability;
    float score = 0;
};

namespace capabilitySearch {

inline constexpr qsizetype defaultTop = 8;
// The smallest score that still counts as a match, for the local n-gram embedder (see
// Tavrin/AI/EmbedderTuning.md): its scores run lower than a sentence model's.
inline constexpr float minScore = 0.2f;

// 0 when the sizes differ or either vector has no length.
float cosine(const std::vector<float>& a, const std::vector<float>& b);
// The same given both lengths.
float cosineWith(const std::vector<float>& a, float aLength, const std::vector<float>& b, float bLength);
// The Euclidean length an index entry keeps, so that a search measures only the question.
float vectorLength(const std::vector<float>& vector);
// Scores of at least `minimum`, best first, equal scores in index order; at most `top`.
// `matrix` is the one made of `index`.
std::vector<CapabilityHit> search(const std::vector<IndexedCapability>& index, const CapabilityMatrix& matrix,
                                  const std::vector<float>& query, qsizetype top, float minimum);
// The same for a text; no hits when it does not embed.
std::vector<CapabilityHit> searchText(const std::vector<IndexedCapability>& index, const CapabilityMatrix& matrix,
                                      const QString& query, qsizetype top = defaultTop, float minimum = minScore);

} // namespace capabilitySearch

} // namespace tavrin
