/*
 * Stores the user's pairwise answers and computes everything else from them. ratings() replays the
 * answers into scores, renderAnchors() turns scores into the prompt paragraph, agreement() sets
 * the answers against the AI's scores, and nextPairs() chooses what to ask next. These
 * calculations touch no file; only the path, load and save functions do. Reading, writing and the
 * check for foreign members share one field table, so they cannot drift apart.
 */
#include "Tavrin/Analyses/TasteCalibration.h"

#include "Tavrin/Analyses/AnalysesLog.h"
#include "common/AtomicFile.h"
#include "common/JsonFields.h"
#include "common/Locations.h"
#include "common/RecordFile.h"
#include "common/Text.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

constexpr double startRating = 1500;
// A lead of 400 points means an expected score of 10/11, about 0.91.
constexpr double ratingScale = 400;
// The upper bound of what one answer can move a rating; an even match moves it by half of this, 16
// points.
constexpr double stepFactor = 32;
constexpr int anchorRows = 3;
constexpr qsizetype anchorLineLength = 160;

// Independent of the order of its arguments: ("b", "a") and ("a", "b") both give "a|b", so a pair
// counts as asked either way round.
QString pairKey(const QString& first, const QString& second)
{
    return first < second ? first + QLatin1Char('|') + second : second + QLatin1Char('|') + first;
}

// The published SplitMix64 generator.
class SplitMix64 {
public:
    explicit SplitMix64(quint64 state) : m_state(state) {}
    quint64 next()
    {
        // The additions and multiplications are meant to wrap around at 64 bits, which unsigned
        // arithmetic guarantees.
        m_state += 0x9E3779B97F4A7C15ULL;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The length must be above zero, as it is the divisor. nextPairs() ensures this by returning
    // early for fewer than two candidates.
    qsizetype index(qsizetype length) { return qsizetype(next() % quint64(length)); }

private:
    quint64 m_state;
};

QString anchorRow(const TasteCalibration::About& about)
{
    return QStringLiteral("- ") + about.name + QStringLiteral(": ")
        + text::graphemePrefix(about.line, anchorLineLength);
}

constexpr auto tasteComparisonFields = json::fields<TasteCalibration::Comparison>(
    json::field(u"a", &TasteCalibration::Comparison::a), json::field(u"b", &TasteCalibration::Comparison::b),
    json::field(u"winner", &TasteCalibration::Comparison::winner),
    json::field(u"at", &TasteCalibration::Comparison::at, json::codec::isoDate));

// The names in this table also answer ownsMember(), so a field added here is at once read, written
// and recognised as the record's own.
constexpr auto tasteCalibrationFields = json::fields<TasteCalibration>(
    json::field(u"comparisons", &TasteCalibration::comparisons), json::field(u"anchors", &TasteCalibration::anchors));

} // namespace

TasteCalibration::Comparison TasteCalibration::Comparison::fromJson(const QJsonValue& value)
{
    return tasteComparisonFields.read(value);
}

QJsonObject TasteCalibration::Comparison::toJson() const
{
    return tasteComparisonFields.write(*this);
}

std::optional<int> TasteCalibration::Agreement::percent() const
{
    if (compared == 0)
        return std::nullopt;
    // 2 of 3 gives 66.7 and thus 67; 1 of 8 gives 12.5 and thus 13.
    return int(std::lround(double(agreed) / double(compared) * 100.0));
}

QString TasteCalibration::defaultPath()
{
    locations::ensureDir(locations::supportDir());
    return locations::supportFile(QStringLiteral("taste"), QStringLiteral(".json"));
}

std::optional<TasteCalibration> TasteCalibration::load(const QString& path)
{
    // The user's own ratings: a link to a file of theirs is read through.
    const auto bytes = files::readAll(path, files::cap::record, files::Links::toOwnFile);
    if (!bytes)
        return std::nullopt;
    try {
        return fromJson(json::parseValue(*bytes));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

std::optional<QString> TasteCalibration::storedAnchors(const QString& path)
{
    const auto calibration = load(path);
    return calibration ? calibration->anchors : std::nullopt;
}

Result<void> TasteCalibration::save(const QString& path) const
{
    // An unreadable file is replaced only once a copy of it is kept.
    RecordFile file(path, files::AsideStamp::localTime, {}, files::Links::toOwnFile,
                    RecordFile::recordOf(QStringLiteral("taste ratings"), &TasteCalibration::ownsMember,
                                         &TasteCalibration::fromJson));
    // Filled in by saveRecord() and logged whether or not the save succeeded, since an unreadable
    // earlier file is worth a trace in both cases.
    RecordFile::Report report;
    const auto result = file.saveRecord<TasteCalibration>(json::prettySorted(toJson()), report, &fromJson);
    if (report.unreadable)
        qCWarning(lcAnalyses).noquote() << QStringLiteral("Taste calibration unreadable: %1").arg(report.summary());
    return result;
}

TasteCalibration TasteCalibration::fromJson(const QJsonValue& value)
{
    return tasteCalibrationFields.read(value);
}

bool TasteCalibration::ownsMember(const QString& member)
{
    return tasteCalibrationFields.names(member);
}

QJsonObject TasteCalibration::toJson() const
{
    return tasteCalibrationFields.write(*this);
}

// Replays the answers from the oldest on. The order matters, because each step starts from the
// ratings the earlier answers left; sorting or dropping comparisons changes the result.
QMap<QString, double> TasteCalibration::ratings() const
{
    QMap<QString, double> rating;
    for (const Comparison& c : comparisons) {
        // Both ratings are read before either is written, so the two updates below start from the
        // same state. A key not seen yet starts at 1500.
        const double ra = rating.value(c.a, startRating);
        const double rb = rating.value(c.b, startRating);
        // Two new projects expect 0.5 each, so a win for a gives 1516 to 1484. If a then beats a
        // new c, it expects about 0.52 and gains only about 15.3.
        const double expectedA = 1.0 / (1.0 + std::pow(10.0, (rb - ra) / ratingScale));
        // Any winner other than a counts as a win for b; there is no draw.
        const double scoreA = c.winner == c.a ? 1.0 : 0.0;
        rating.insert(c.a, ra + stepFactor * (scoreA - expectedA));
        // b receives exactly what a gives up, so the sum of the two ratings stays the same.
        rating.insert(c.b, rb + stepFactor * (expectedA - scoreA));
    }
    return rating;
}

TasteCalibration::Agreement TasteCalibration::agreement(const QHash<QString, int>& aiScore, int minGap) const
{
    Agreement result;
    for (const Comparison& c : comparisons) {
        // A pair with an unscored project is left out of the count, not taken as a disagreement.
        if (!aiScore.contains(c.a) || !aiScore.contains(c.b))
            continue;
        const int scoreA = aiScore.value(c.a);
        const int scoreB = aiScore.value(c.b);
        // With a minGap of 10, scores of 70 and 65 are too close to show a favourite and are
        // skipped; 80 and 65 count.
        if (std::abs(scoreA - scoreB) < minGap)
            continue;
        ++result.compared;
        // An equal score (only with a gap of 0) favours b.
        const QString& favourite = scoreA > scoreB ? c.a : c.b;
        if (favourite == c.winner)
            ++result.agreed;
        else
            result.disagreements.push_back({c.winner, favourite});
    }
    return result;
}

std::optional<QString> TasteCalibration::renderAnchors(const QMap<QString, double>& ratings,
                                                       const QHash<QString, About>& about, int minComparisons,
                                                       int comparisons)
{
    if (comparisons < minComparisons || ratings.size() < 2 * anchorRows)
        return std::nullopt;
    std::vector<std::pair<QString, double>> ranked(ratings.keyValueBegin(), ratings.keyValueEnd());
    // The map hands over its entries in key order and the sort is stable, so equal ratings stay in
    // key order and the paragraph is the same on every run.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& left, const auto& right) { return left.second > right.second; });
    QStringList rows;
    // Projects without a description are dropped here but keep their influence on the other
    // ratings.
    for (const auto& [key, rating] : ranked)
        if (const auto it = about.constFind(key); it != about.constEnd())
            rows << anchorRow(*it);
    // Checked again because rows may have been dropped: eight rated projects with only five
    // described give no paragraph. Six rows are the least at which top and bottom cannot share a
    // project.
    if (rows.size() < 2 * anchorRows)
        return std::nullopt;
    return QStringLiteral("The founder's scale (from his own pairwise comparisons — this is how HE weighs ideas):\n"
                          "At the very top for him:\n")
        + rows.mid(0, anchorRows).join(QLatin1Char('\n')) + QStringLiteral("\nAt the very bottom for him:\n")
        + rows.mid(rows.size() - anchorRows).join(QLatin1Char('\n'))
        + QStringLiteral("\nAlign your scale with this taste: whatever resembles his top projects tends to deserve "
                         "high scores.");
}

std::vector<std::pair<QString, QString>>
TasteCalibration::nextPairs(const QStringList& candidates, const std::vector<Comparison>& done, int count, quint64 seed)
{
    std::vector<std::pair<QString, QString>> pairs;
    if (candidates.size() < 2 || count <= 0)
        return pairs;
    QSet<QString> seen;
    QHash<QString, int> shown;
    // Past answers count both as pairs not to repeat and as showings of each project.
    for (const Comparison& c : done) {
        seen.insert(pairKey(c.a, c.b));
        ++shown[c.a];
        ++shown[c.b];
    }
    // The number of least shown projects the first of a pair is drawn from: 3 candidates give 3,
    // 11 give 4 and 30 give 10.
    const qsizetype poolSize = std::min(candidates.size() < 12 ? qsizetype(4) : candidates.size() / 3,
                                        candidates.size());
    // Adding the number of answers starts a different sequence after each answer, while the same
    // seed and answers repeat the same one.
    SplitMix64 random(seed + quint64(done.size()));
    QStringList ordered = candidates;
    // The attempts are bounded because unseen pairs can run out: three candidates have only three
    // pairs, so asking for five ends after 250 attempts with three at most.
    for (int attempt = 0; attempt < count * 50 && int(pairs.size()) < count; ++attempt) {
        ordered = candidates;
        // Sorted anew on each attempt, since an accepted pair changes the showings. Ties are
        // broken by name, which keeps the choice deterministic.
        std::stable_sort(ordered.begin(), ordered.end(), [&](const QString& left, const QString& right) {
            const int l = shown.value(left), r = shown.value(right);
            return l != r ? l < r : left < right;
        });
        const QString first = ordered.at(random.index(poolSize));
        // Drawn from all candidates, not just the pool, so a rarely shown project also meets
        // well-known ones.
        const QString& second = candidates.at(random.index(candidates.size()));
        const QString key = pairKey(first, second);
        if (first == second || seen.contains(key))
            continue;
        // Counted at once, so the same call does not repeat the pair and both projects move back
        // in the order for the next draw.
        seen.insert(key);
        ++shown[first];
        ++shown[second];
        pairs.emplace_back(first, second);
    }
    return pairs;
}

} // namespace tavrin
