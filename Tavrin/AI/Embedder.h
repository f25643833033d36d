#pragma once

// Text embeddings computed on the machine, with no provider and no network: the only
// source of embedding vectors, so that every vector is comparable with every other.
//
// The model here is a local stand-in for a sentence model: a hashed bag of words and
// character trigrams, scaled to unit length. Its cosine similarity measures shared words and
// word pieces (surface overlap), not meaning: paraphrases without common words score low.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// A sentence model: one fixed-length vector per text, or nothing.
class SentenceModel {
public:
    virtual ~SentenceModel() = default;
    virtual std::optional<std::vector<double>> vector(const QString& text) const = 0;
};

// Hashed word and character-trigram features, unit length; deterministic across runs and machines.
class HashedNgramModel : public SentenceModel {
public:
    static constexpr int dimension = 384;
    std::optional<std::vector<double>> vector(const QString& text) const override;
};

namespace Embedder {

// The model every embedding comes from, created once on first use.
const SentenceModel* sentence();

// Trims the text; nothing when it is empty or the model gives nothing. Otherwise the vector of
// its first 1,000 characters (grapheme clusters). The model is asked under one process-wide
// lock. Safe from any thread.
std::optional<std::vector<float>> embed(const QString& text);
// The same with a given model; a null model stands for a system without one.
std::optional<std::vector<float>> embed(const QString& text, const SentenceModel* model);

} // namespace Embedder
} // namespace tavrin
