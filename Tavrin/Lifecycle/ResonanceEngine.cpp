/*
 * Finds groups of projects that resemble each other. tokenSimilarity compares two texts by their
 * words, while cluster accepts any similarity function, links the pairs that reach the threshold
 * and turns each connected group into a cluster with a kind and an id. The id comes from hashing
 * the member ids, so the same group gets the same id on each run. Nothing here keeps state between
 * calls apart from the constant stopword set.
 */
#include "Tavrin/Lifecycle/ResonanceEngine.h"

#include "common/Text.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrin::ResonanceEngine {
namespace {

// Built once, on first use. Entries must be lower case, because words() compares them with text it
// has already lowered.
const QSet<QString>& stopwords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word :
             {"ein",   "eine",     "einer",     "eines",     "einem",   "einen",  "und",    "oder",   "der",
              "die",   "das",      "mit",       "für",       "von",     "dem",    "den",    "des",    "zum",
              "zur",   "ist",      "sich",      "als",       "bei",     "nicht",  "noch",   "sehr",   "mehr",
              "the",   "and",      "for",       "with",      "are",     "app",    "tool",   "system", "projekt",
              "hat",   "geht",     "dein",      "deine",     "deiner",  "deinen", "darauf", "solide", "bereits",
              "jetzt", "gut",      "klar",      "klare",     "klarer",  "erste",  "neue",   "neues",  "neuen",
              "echte", "echtes",   "echten",    "wirklich",  "genau",   "macht",  "wird",   "sind",   "war",
              "kann",  "kannst",   "dich",      "dir",       "wir",     "wie",    "was",    "wer",    "potenzial",
              "basis", "struktur", "grundlage", "fundament", "konzept", "ansatz", "starke", "stark",  "starker",
              "gute",  "guter",    "gutes",     "beste",     "besten",  "bereit"})
            set.insert(QString::fromUtf8(word));
        return set;
    }();
    return words;
}

// Collects letters, digits and combining marks into a word and closes it at any other character.
// "Ein Kanban-Board für Teams" gives kanban, board and teams: the hyphen splits, and "ein" and
// "für" are stopwords.
QSet<QString> words(const QString& text)
{
    QSet<QString> kept;
    QString word;
    const auto keep = [&] {
        if (!word.isEmpty() && text::graphemeCount(word) >= 3 && !stopwords().contains(word))
            kept.insert(word);
        word.clear();
    };
    const QString lowered = text.toLower();
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        // A character outside the 16-bit range takes two code units. They are joined before the
        // test and added as a pair, since half a pair is not a letter and would split the word.
        const char32_t code = lowered.at(i).isHighSurrogate() && i + 1 < lowered.size()
            ? QChar::surrogateToUcs4(lowered.at(i), lowered.at(i + 1))
            : lowered.at(i).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        // Combining marks count as part of a word, so an accent stored as its own character does
        // not cut the word in two.
        if (QChar::isLetterOrNumber(code) || QChar::category(code) == QChar::Mark_NonSpacing
            || QChar::category(code) == QChar::Mark_SpacingCombining)
            word += lowered.mid(i, width);
        else
            keep();
        i += width - 1;
    }
    // Text that ends within a word has no separator after it, so the last word is closed here.
    keep();
    return kept;
}

// Disjoint sets over the indexes 0 to size - 1. Each element points towards its root, and a root
// points to itself.
struct UnionFind {
    std::vector<qsizetype> parent;
    explicit UnionFind(qsizetype size) : parent(std::size_t(size)) { std::iota(parent.begin(), parent.end(), 0); }
    qsizetype find(qsizetype x)
    {
        while (parent[std::size_t(x)] != x) {
            // Points x at its grandparent on the way up, which shortens the path for later lookups
            // without changing the root.
            parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
            x = parent[std::size_t(x)];
        }
        return x;
    }
    void join(qsizetype a, qsizetype b) { parent[std::size_t(find(a))] = find(b); }
};

} // namespace

float tokenSimilarity(const QString& a, const QString& b)
{
    const QSet<QString> first = words(a);
    const QSet<QString> second = words(b);
    if (first.isEmpty() || second.isEmpty())
        return 0;
    qsizetype common = 0;
    for (const QString& word : first)
        common += second.contains(word) ? 1 : 0;
    // Shared words are in both sizes, so they are subtracted once. Sets of 3 and 2 words with 2 in
    // common give 2 / (3 + 2 - 2), about 0.67.
    return float(common) / float(first.size() + second.size() - common);
}

std::vector<ResonanceCluster> cluster(const std::vector<MemberStats>& members, float edgeThreshold,
                                      const Similarity& similarity)
{
    const qsizetype count = qsizetype(members.size());
    if (count < 2)
        return {};
    // Links are transitive. With a threshold of 0.5, A-B at 0.6 and B-C at 0.6 put all three in
    // one group even if A-C is only 0.1. A NaN similarity never links a pair.
    UnionFind groups(count);
    for (qsizetype i = 0; i < count; ++i)
        for (qsizetype j = i + 1; j < count; ++j)
            if (const float value = similarity(i, j); !std::isnan(value) && value >= edgeThreshold)
                groups.join(i, j);
    std::vector<std::vector<qsizetype>> components;
    // Maps a root to its place in components, with -1 for not seen yet. Going through the members
    // in order keeps the indexes in each component ascending, which the i < j rule of the
    // similarity function relies on further down.
    std::vector<qsizetype> componentOfRoot(std::size_t(count), -1);
    for (qsizetype i = 0; i < count; ++i) {
        qsizetype& slot = componentOfRoot[std::size_t(groups.find(i))];
        if (slot < 0) {
            slot = qsizetype(components.size());
            components.emplace_back();
        }
        components[std::size_t(slot)].push_back(i);
    }
    std::vector<ResonanceCluster> clusters;
    for (const auto& indexes : components) {
        if (indexes.size() < 2)
            continue;
        std::vector<MemberStats> stats;
        QList<QUuid> ids;
        for (qsizetype index : indexes) {
            stats.push_back(members[std::size_t(index)]);
            ids << members[std::size_t(index)].id;
        }
        // Asks for the similarities again, now for all pairs in the group, including those below
        // the threshold. A NaN leaves highest as it is, because std::max keeps its first argument
        // when the comparison is false.
        float highest = 0;
        for (std::size_t a = 0; a < indexes.size(); ++a)
            for (std::size_t b = a + 1; b < indexes.size(); ++b)
                highest = std::max(highest, similarity(indexes[a], indexes[b]));
        clusters.push_back({clusterId(ids), ids, highest, classify(stats, highest)});
    }
    // The stable sort leaves clusters of equal size and similarity in the order of their first
    // members.
    std::stable_sort(clusters.begin(), clusters.end(), [](const ResonanceCluster& x, const ResonanceCluster& y) {
        if (x.memberIds.size() != y.memberIds.size())
            return x.memberIds.size() > y.memberIds.size();
        return x.maxSimilarity > y.maxSimilarity;
    });
    return clusters;
}

// High similarity wins over everything else. Below 0.75 the group needs one strong and one weak
// member, and nobody can be both: a score of 72 at 10 days next to a score of 30 gives
// mergeKandidat, whereas a score of 50 at 70 days counts as neither.
ResonanceCluster::Kind classify(const std::vector<MemberStats>& stats, float maxSimilarity)
{
    if (maxSimilarity >= 0.75f)
        return ResonanceCluster::Kind::duplikat;
    const auto strong = [](const MemberStats& m) { return m.gemScore && *m.gemScore >= 60 && m.staleDays < 60; };
    const auto weak = [](const MemberStats& m) { return !m.gemScore || *m.gemScore < 40 || m.staleDays > 90; };
    if (std::any_of(stats.begin(), stats.end(), strong) && std::any_of(stats.begin(), stats.end(), weak))
        return ResonanceCluster::Kind::mergeKandidat;
    return ResonanceCluster::Kind::ueberlappung;
}

QUuid clusterId(const QList<QUuid>& ids)
{
    QStringList texts;
    // Bringing the ids to one spelling and sorting them makes the joined text, and so the hash,
    // independent of member order.
    for (const QUuid& id : ids)
        texts << id.toString(QUuid::WithoutBraces).toUpper();
    texts.sort();
    return QUuid::fromString(stableUuidString(texts.join(QString())));
}

QString stableUuidString(const QString& text)
{
    constexpr quint64 start = 1469598103934665603ULL;
    constexpr quint64 prime = 1099511628211ULL;
    const QByteArray bytes = text.toUtf8();
    quint64 forward = start;
    // The multiplication wraps modulo 2^64, which is well defined for unsigned values. The cast to
    // quint8 keeps bytes above 127 from being sign-extended where char is signed.
    for (const char byte : bytes)
        forward = (forward ^ quint64(quint8(byte))) * prime;
    // The second pass starts from the result of the first, so it depends on the whole text in both
    // directions.
    quint64 backward = forward;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        backward = (backward ^ quint64(quint8(bytes[i]))) * prime;
    // Padding each half to 16 digits with zeros keeps the total at 32; without it a small hash
    // would shift the 8-4-4-4-12 groups cut out below.
    const QString digits =
        QStringLiteral("%1%2").arg(forward, 16, 16, QLatin1Char('0')).arg(backward, 16, 16, QLatin1Char('0'));
    return digits.mid(0, 8) + QLatin1Char('-') + digits.mid(8, 4) + QLatin1Char('-') + digits.mid(12, 4)
        + QLatin1Char('-') + digits.mid(16, 4) + QLatin1Char('-') + digits.mid(20, 12);
}

} // namespace tavrin::ResonanceEngine
