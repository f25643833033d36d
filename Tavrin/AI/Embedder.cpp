#include "Tavrin/AI/Embedder.h"

#include "common/Text.h"

#include <QRegularExpression>

#include <cmath>
#include <mutex>

namespace tavrin {

namespace {

constexpr qsizetype embeddedCharacters = 1000;
constexpr double wordWeight = 1.0;
constexpr double trigramWeight = 0.5;

// FNV-1a over UTF-8: stable across processes and machines, unlike Qt's seeded string hash.
quint64 stableHash(const QString& feature)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : feature.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Adds the feature to one bucket with a hash-chosen sign, so that collisions cancel out
// on average instead of piling up.
void addFeature(std::vector<double>& vector, const QString& feature, double weight)
{
    const quint64 hash = stableHash(feature);
    const auto bucket = static_cast<size_t>(hash % vector.size());
    vector[bucket] += ((hash >> 63) != 0 ? -weight : weight);
}

std::mutex& modelLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::optional<std::vector<double>> HashedNgramModel::vector(const QString& text) const
{
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    std::vector<double> vector(dimension, 0.0);
    const QString folded = text.toCaseFolded();
    for (const QString& word : folded.split(nonWord, Qt::SkipEmptyParts))
        addFeature(vector, QStringLiteral("w:") + word, wordWeight);
    // Trigrams over the whole text with blanks collapsed: word pieces, and something to go
    // on for texts without letters or digits.
    const QList<uint> points = QString(QLatin1Char(' ') + folded.simplified() + QLatin1Char(' ')).toUcs4();
    for (qsizetype i = 0; i + 3 <= points.size(); ++i)
        addFeature(vector,
                   QStringLiteral("c:")
                       + QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), 3),
                   trigramWeight);
    double norm = 0;
    for (const double component : vector)
        norm += component * component;
    if (norm == 0)
        return std::nullopt;
    norm = std::sqrt(norm);
    for (double& component : vector)
        component /= norm;
    return vector;
}

namespace Embedder {

const SentenceModel* sentence()
{
    static const HashedNgramModel model;
    return &model;
}

std::optional<std::vector<float>> embed(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return embed(trimmed, sentence());
}

std::optional<std::vector<float>> embed(const QString& text, const SentenceModel* model)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !model)
        return std::nullopt;
    std::optional<std::vector<double>> vector;
    {
        std::lock_guard guard(modelLock());
        vector = model->vector(text::graphemePrefix(trimmed, embeddedCharacters));
    }
    if (!vector)
        return std::nullopt;
    return std::vector<float>(vector->begin(), vector->end());
}

} // namespace Embedder
} // namespace tavrin
