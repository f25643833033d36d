/*
 * Maps the squashed names, initials and aliases of the candidates to their positions, then decides
 * a text in three passes: the words after a pointer word, the first word, any word. The first pass
 * that ends with exactly one candidate wins, and a tie never picks one. The tables are filled in
 * the constructor and only read afterwards.
 */
#include "Tavrin/Callouts/ZurufRouteIndex.h"

namespace tavrin {

namespace {

// After these a project name is expected.
const QSet<QString>& pointerWords()
{
    static const QSet<QString> words{u"for"_qs, u"at"_qs,  u"in"_qs, u"on"_qs,  u"about"_qs, u"re"_qs,
                                     u"für"_qs, u"bei"_qs, u"zu"_qs, u"zum"_qs, u"im"_qs};
    return words;
}

// The constructor adds candidates in rising order, so a look at the last entry is enough to keep a
// position from being stored twice when a name and an alias of one candidate give the same key.
void add(QHash<QString, std::vector<qsizetype>>& hits, const QString& key, qsizetype candidate)
{
    if (key.isEmpty())
        return; // a name of punctuation only names nothing
    std::vector<qsizetype>& named = hits[key];
    if (named.empty() || named.back() != candidate)
        named.push_back(candidate);
}

std::optional<qsizetype> single(const QSet<qsizetype>& found)
{
    return found.size() == 1 ? std::optional(*found.cbegin()) : std::nullopt;
}

} // namespace

ZurufRouteIndex::ZurufRouteIndex(std::vector<ZurufRouter::Candidate> candidates) : m_candidates(std::move(candidates))
{
    for (qsizetype i = 0; i < qsizetype(m_candidates.size()); ++i) {
        const ZurufRouter::Candidate& candidate = m_candidates.at(size_t(i));
        for (const QString& key : ZurufRouter::nameKeys(candidate.name)) {
            add(m_nameKeys, key, i);
            add(m_allKeys, key, i);
        }
        for (const QString& alias : candidate.aliases) {
            const QString key = ZurufRouter::squash(alias);
            add(m_aliasKeys, key, i);
            add(m_allKeys, key, i);
        }
    }
}

bool ZurufRouteIndex::collect(const Hits& hits, const QString& key, QSet<qsizetype>& found)
{
    const auto named = hits.constFind(key);
    if (named != hits.cend()) {
        for (const qsizetype candidate : *named)
            found.insert(candidate);
    }
    // `found` gathers over several calls; an unknown key or a repeat of the same candidate leaves
    // it unchanged.
    return found.size() <= 1;
}

std::optional<qsizetype> ZurufRouteIndex::match(const QString& text, bool aliasesAnywhere) const
{
    const QStringList tokens = ZurufRouter::tokenize(text);
    if (tokens.isEmpty())
        return std::nullopt;
    if (const std::optional<qsizetype> hit = pointerPass(tokens))
        return hit;
    if (const std::optional<qsizetype> hit = firstWordPass(text))
        return hit;
    return anywherePass(tokens, aliasesAnywhere);
}

std::optional<qsizetype> ZurufRouteIndex::pointerPass(const QStringList& tokens) const
{
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (!pointerWords().contains(tokens.at(i).toLower()))
            continue;
        const QString first = ZurufRouter::squash(tokens.at(i + 1));
        // For "for brain graph" the keys are "brain" and "braingraph". When only one word follows,
        // both keys are equal and the second lookup adds nothing.
        const QString joined = i + 2 < tokens.size() ? first + ZurufRouter::squash(tokens.at(i + 2)) : first;
        QSet<qsizetype> found;
        if (collect(m_allKeys, first, found) && collect(m_allKeys, joined, found)) {
            if (const std::optional<qsizetype> hit = single(found))
                return hit;
        }
        // none or several: the next pointer word may still decide
    }
    return std::nullopt;
}

std::optional<qsizetype> ZurufRouteIndex::firstWordPass(const QString& text) const
{
    // A type word is cut off first, so in "Idea: disk is full" the word tested is "disk". Only
    // aliases count here; a name in first place is left to the last pass.
    const QStringList rest = ZurufRouter::tokenize(ZurufRouter::leadingType(text).rest);
    if (rest.isEmpty())
        return std::nullopt;
    QSet<qsizetype> found;
    collect(m_aliasKeys, ZurufRouter::squash(rest.constFirst()), found);
    return single(found);
}

std::optional<qsizetype> ZurufRouteIndex::anywherePass(const QStringList& tokens, bool aliasesAnywhere) const
{
    const Hits& keys = aliasesAnywhere ? m_allKeys : m_nameKeys;
    QSet<qsizetype> found;
    std::optional<QString> previous;
    for (const QString& token : tokens) {
        const QString squashed = ZurufRouter::squash(token);
        // `found` only grows, so a second candidate settles the tie and the remaining tokens
        // cannot undo it.
        if (!collect(keys, squashed, found))
            return std::nullopt;
        if (previous && !collect(keys, *previous + squashed, found))
            return std::nullopt; // neighbouring tokens: "brain graph" names "Brain Graph"
        previous = squashed;
    }
    return single(found);
}

} // namespace tavrin
