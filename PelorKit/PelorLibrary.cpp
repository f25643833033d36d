/*
 * Decodes the register and the logs, rewords them, sorts the logs and folds each feature's words,
 * all in the constructor; the queries afterwards only read. The folded words run parallel to the
 * register's features, so a position in one is the same position in the other, and scores()
 * answers in that order too. search() takes those scores, drops the weak ones, ranks the rest and
 * copies out the features. The other queries filter the features or logs directly and keep their
 * stored order.
 */
#include "PelorKit/PelorLibrary.h"

#include "PelorKit/PelorText.h"
#include "PelorKit/PelorVersion.h"
#include "common/Json.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin {

namespace {

std::vector<QString> sortedWords(const QStringList& texts)
{
    std::vector<QString> out;
    for (const QString& text : texts) {
        const QStringList words = PelorText::words(text);
        out.insert(out.end(), words.begin(), words.end());
    }
    // std::unique drops only neighbouring equals, so the sort has to come first; the binary search
    // in hits() relies on the same order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A list word equal to the question word, or, for a question word of three characters or more,
// one it begins. In sorted order the words it begins follow right where it would stand.
bool hits(const std::vector<QString>& list, const QString& word, bool prefixes)
{
    const auto at = std::lower_bound(list.begin(), list.end(), word);
    if (at == list.end())
        return false;
    // For "map" in the list "mapping", "marker" the search stops at "mapping", which counts only
    // with prefixes set.
    return *at == word || (prefixes && at->startsWith(word));
}

void reword(QStringList& texts, const PelorLibrary::Wording& wording)
{
    for (QString& text : texts)
        text = wording(text);
}

// Every text a reader sees or searches; ids, routes, parameters and situations stay as written.
void reword(PelorRegister& document, std::vector<PelorRelease>& releases, const PelorLibrary::Wording& wording)
{
    for (PelorRegister::Area& area : document.areas)
        area.name = wording(area.name);
    for (PelorRegister::Feature& feature : document.features) {
        feature.name = wording(feature.name);
        feature.benefit = wording(feature.benefit);
        if (feature.when)
            reword(*feature.when, wording);
        reword(feature.keywords, wording);
        feature.location.path = wording(feature.location.path);
        if (feature.hint)
            feature.hint->text = wording(feature.hint->text);
    }
    for (PelorRelease& release : releases)
        for (auto& entry : release.entries)
            entry.text = wording(entry.text);
}

// Whether a word may match as a beginning is settled once per question, not again for each
// feature.
struct QuestionWord {
    QString text;
    bool prefixes = false;
};

} // namespace

PelorLibrary::PelorLibrary(const QByteArray& featuresJson, const std::vector<QByteArray>& releasesJson,
                           const Wording& wording)
    : m_register(PelorRegister::fromJson(json::parseValue(featuresJson)))
{
    // The register is already decoded here, so a broken register is reported ahead of a broken
    // log.
    for (const QByteArray& log : releasesJson)
        m_releases.push_back(PelorRelease::fromJson(json::parseValue(log)));
    // Calling an empty std::function throws, so the default wording is skipped. The rewording has
    // to precede the folding below, which reads the reworded names, keywords, situations and
    // benefits.
    if (wording)
        reword(m_register, m_releases, wording);
    // shippedReleases() filters without sorting and takes its order from here.
    std::stable_sort(m_releases.begin(), m_releases.end(), [](const PelorRelease& a, const PelorRelease& b) {
        return PelorVersion::compare(a.version, b.version) == std::strong_ordering::greater;
    });
    auto words = std::make_shared<std::vector<Words>>();
    words->reserve(m_register.features.size());
    for (const Feature& feature : m_register.features) {
        Words folded;
        folded.name = sortedWords({feature.name});
        folded.keywords = sortedWords(feature.keywords);
        // A feature without situations gets an empty list, which hits() answers with false.
        folded.situations = sortedWords(feature.when.value_or(QStringList()));
        folded.benefit = sortedWords({feature.benefit});
        // Whole keywords are kept beside their single words, so that a question equal to a keyword
        // of several words can earn the extra points in scores().
        for (const QString& keyword : feature.keywords)
            folded.foldedKeywords.insert(PelorText::fold(keyword));
        folded.nameKey = PelorText::nameKey(feature.name);
        words->push_back(std::move(folded));
    }
    // Shared as const: a copy of the library copies the pointer, not the word lists.
    m_words = std::move(words);
}

QStringList PelorLibrary::words(const QString& text)
{
    return PelorText::words(text);
}

std::vector<int> PelorLibrary::scores(const QString& question) const
{
    std::vector<QuestionWord> asked;
    for (const QString& word : PelorText::words(question)) {
        // A word of one character is dropped, one of two must match exactly, and from three on a
        // beginning is enough: "ab" does not find "about", "abo" does.
        const qsizetype length = text::graphemeCount(word);
        if (length >= 2)
            asked.push_back({word, length >= 3});
    }
    std::vector<int> out(m_words->size(), 0);
    if (asked.empty())
        return out;
    const QString whole = PelorText::fold(question);
    for (size_t i = 0; i < m_words->size(); ++i) {
        const Words& feature = (*m_words)[i];
        // A feature with the name "dark mode" and the keyword "dark mode", asked for "dark mode",
        // gets 12 for the whole keyword and 4 + 4 for each of the two words, 28 in all. A word
        // adds its points at most once per list, however many entries it begins.
        int score = feature.foldedKeywords.contains(whole) ? 12 : 0;
        for (const QuestionWord& word : asked) {
            score += hits(feature.name, word.text, word.prefixes) ? 4 : 0;
            score += hits(feature.keywords, word.text, word.prefixes) ? 4 : 0;
            score += hits(feature.situations, word.text, word.prefixes) ? 2 : 0;
            score += hits(feature.benefit, word.text, word.prefixes) ? 1 : 0;
        }
        out[i] = score;
    }
    return out;
}

std::vector<PelorLibrary::Feature> PelorLibrary::search(const QString& question, qsizetype limit) const
{
    if (limit <= 0)
        return {};
    const std::vector<int> scored = scores(question);
    std::vector<size_t> kept;
    // The cut below compares doubled scores to avoid rounding: with a best of 9, a score of 5
    // stays (10 against 9) and 4 goes (8 against 9).
    int best = 0;
    for (size_t i = 0; i < scored.size(); ++i) {
        // Zeros must be left out here: when nothing matches, best stays 0 and the cut would remove
        // none of them.
        if (scored[i] >= 1) {
            kept.push_back(i);
            best = std::max(best, scored[i]);
        }
    }
    // Half of the best score or more: a feature that matches a word by chance stays out.
    std::erase_if(kept, [&scored, best](size_t i) { return 2 * scored[i] < best; });
    const std::vector<Words>& words = *m_words;
    // Sorting positions instead of features keeps scores and name keys within reach. Features
    // equal in both stay in register order.
    std::stable_sort(kept.begin(), kept.end(), [&words, &scored](size_t a, size_t b) {
        if (scored[a] != scored[b])
            return scored[a] > scored[b];
        return words[a].nameKey < words[b].nameKey;
    });
    const auto& all = m_register.features;
    std::vector<Feature> out;
    for (size_t i = 0; i < kept.size() && qsizetype(out.size()) < limit; ++i)
        out.push_back(all[kept[i]]);
    return out;
}

std::vector<PelorLibrary::Feature> PelorLibrary::features(const QString& area) const
{
    std::vector<Feature> out;
    std::copy_if(m_register.features.begin(), m_register.features.end(), std::back_inserter(out),
                 [&area](const Feature& feature) { return feature.area == area; });
    return out;
}

std::optional<PelorLibrary::Feature> PelorLibrary::feature(const QString& id) const
{
    // Should two features share an id, the first in register order is returned.
    const auto found = std::find_if(m_register.features.begin(), m_register.features.end(),
                                    [&id](const Feature& feature) { return feature.id == id; });
    return found == m_register.features.end() ? std::nullopt : std::optional(*found);
}

std::vector<PelorLibrary::Feature> PelorLibrary::features(const QString& route,
                                                          const QMap<QString, QString>& params) const
{
    std::vector<Feature> candidates;
    qsizetype most = 0;
    for (const Feature& feature : m_register.features) {
        // A feature without parameters of its own is not tied to a place, even when its route is
        // the same.
        const auto& own = feature.location.params;
        if (feature.location.route != route || !own || own->isEmpty())
            continue;
        // Only the feature's own parameters must agree; further ones in the place do not matter. A
        // feature with tab=a matches a place with tab=a and row=3.
        const bool matches = std::all_of(own->keyValueBegin(), own->keyValueEnd(), [&params](const auto& pair) {
            const auto given = params.constFind(pair.first);
            return given != params.constEnd() && *given == pair.second;
        });
        if (!matches)
            continue;
        candidates.push_back(feature);
        most = std::max(most, own->size());
    }
    // Of matches with one, two and two parameters both with two stay. Candidates have passed the
    // check for params above, so the optional can be dereferenced.
    std::erase_if(candidates, [most](const Feature& feature) { return feature.location.params->size() != most; });
    return candidates;
}

std::vector<PelorRelease> PelorLibrary::shippedReleases() const
{
    std::vector<PelorRelease> out;
    std::copy_if(m_releases.begin(), m_releases.end(), std::back_inserter(out), [this](const PelorRelease& release) {
        return PelorVersion::compare(release.version, m_register.app.version) != std::strong_ordering::greater;
    });
    return out;
}

bool PelorLibrary::isNew(const Feature& feature) const
{
    // Compared as text, not through PelorVersion::compare: "2.1" and "2.1.0" differ here.
    return feature.since == m_register.app.version;
}

} // namespace tavrin
