/*
 * Turns spoken text into an order in two steps: parse finds the verb and the words left over for a
 * project, and resolve matches such words against the candidates. Only an exact match settles on
 * one project; a looser one always comes back as a choice, even when it found a single candidate.
 * Nothing is kept between calls but constant word tables.
 */
#include "Tavrin/Phone/RemoteOrders.h"

#include "common/Text.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

namespace tavrin::RemoteOrders {

namespace {

using enum RemoteOrderVerb;

struct Phrase {
    // Must be lower case, with composed umlauts and a straight apostrophe, because parse brings
    // the spoken text into that form before comparing. The array size has to grow with the rows.
    const char* text;
    RemoteOrderVerb verb;
};

// The first row that matches wins; where a phrase begins another as whole words, the longer
// one stands first.
const std::array<Phrase, 54> phrases{{
    {"stop the servers in", server},
    {"stop the servers", server},
    {"stop servers in", server},
    {"stop servers", server},
    {"stop server", server},
    {"servers off", server},
    {"shut down", server},
    {"end-of-day check", feierabend},
    {"end of day check", feierabend},
    {"end-of-day", feierabend},
    {"end of the day", feierabend},
    {"end of day", feierabend},
    {"end", server},
    {"save and pause", pause},
    {"keep going with", weiter},
    {"continue with", weiter},
    {"what's still running", laeuft},
    {"what is still running", laeuft},
    {"what's running", laeuft},
    {"what is running", laeuft},
    {"anything still running", laeuft},
    {"still running", laeuft},
    {"how full is my claude limit", limit},
    {"how full is my limit", limit},
    {"how full is the limit", limit},
    {"limits", limit},
    {"limit", limit},
    {"pause", pause},
    {"continue", weiter},
    {"resume", weiter},
    {"park", park},
    {"stop", stopp},
    {"server stoppen in", server},
    {"server stoppen", server},
    {"stoppe die server in", server},
    {"stoppe die server", server},
    {"server aus", server},
    {"sichern und anhalten", pause},
    {"feierabend check", feierabend},
    {"feierabend", feierabend},
    {"was läuft noch", laeuft},
    {"was läuft", laeuft},
    {"läuft noch", laeuft},
    {"wie voll ist mein limit", limit},
    {"wie voll ist das limit", limit},
    {"weiter mit", weiter},
    {"mach weiter mit", weiter},
    {"weiter", weiter},
    {"parke", park},
    {"parken", park},
    {"stoppe", stopp},
    {"stoppen", stopp},
    {"stopp", stopp},
    {"anhalten", pause},
}};

const QSet<QString>& filler()
{
    // Compared in lower case and as whole words, so entries must be lower case and hold no
    // separator that projectWords splits on.
    static const QSet<QString> words{QStringLiteral("please"), QStringLiteral("the"),   QStringLiteral("project"),
                                     QStringLiteral("now"),    QStringLiteral("just"),  QStringLiteral("for"),
                                     QStringLiteral("in"),     QStringLiteral("at"),    QStringLiteral("on"),
                                     QStringLiteral("with"),   QStringLiteral("bitte"), QStringLiteral("das"),
                                     QStringLiteral("die"),    QStringLiteral("den"),   QStringLiteral("projekt"),
                                     QStringLiteral("jetzt"),  QStringLiteral("mal"),   QStringLiteral("für"),
                                     QStringLiteral("bei"),    QStringLiteral("mit"),   QStringLiteral("im")};
    return words;
}

bool needsProject(RemoteOrderVerb verb)
{
    // These verbs are refused without a project word; for the others, leftover words are optional.
    return verb == weiter || verb == park || verb == stopp || verb == pause || verb == server;
}

QString trimmedOrder(const QString& text)
{
    QString trimmed = text.trimmed();
    const auto isMark = [](QChar c) { return c == u'.' || c == u'!' || c == u'?'; };
    qsizetype start = 0;
    qsizetype end = trimmed.size();
    // Text made only of marks shrinks to an empty string, which no phrase matches.
    while (start < end && isMark(trimmed.at(start)))
        ++start;
    while (end > start && isMark(trimmed.at(end - 1)))
        --end;
    return trimmed.mid(start, end - start);
}

// Whether the code point at `index` of `text` is a letter.
bool letterAt(const QString& text, qsizetype index)
{
    // A phrase that ends the text has no letter after it and so counts as whole.
    if (index >= text.size())
        return false;
    char32_t code = text.at(index).unicode();
    // A letter outside the basic plane takes two code units; half of it alone would not count as a
    // letter.
    if (text.at(index).isHighSurrogate() && index + 1 < text.size())
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return QChar::isLetter(code);
}

QStringList projectWords(const QString& rest)
{
    QStringList words;
    QString word;
    for (const QChar c : rest) {
        // Hyphens split as well, so “Blue-Lamp” counts as two words towards the limit in parse.
        if (c == u' ' || c == u',' || c == u':' || c == u';' || c == u'-' || c == u'\u2013') {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    // Filler goes only after splitting, and the words kept retain their spoken case.
    words.removeIf([](const QString& w) { return filler().contains(w.toLower()); });
    return words;
}

qsizetype squashedLength(const ZurufRouter::Candidate& candidate)
{
    return text::graphemeCount(ZurufRouter::squash(candidate.name));
}

OrderResolution choiceOf(std::vector<ZurufRouter::Candidate> matches)
{
    // Cuts from the end, so the caller must put the best matches first.
    if (matches.size() > 3)
        matches.resize(3);
    return {OrderResolution::Kind::choice, std::move(matches)};
}

} // namespace

std::optional<ParsedOrder> parse(const QString& text)
{
    // Canonical equivalents compare alike: an umlaut made of a letter and a combining mark too.
    const QString trimmed = trimmedOrder(text).normalized(QString::NormalizationForm_C);
    // Phones often type a curly apostrophe; the table has the straight one. The lowered copy
    // serves only for matching, while the project words are cut from the text as said.
    const QString match = trimmed.toLower().replace(QChar(0x2019), QLatin1Char('\''));
    for (const Phrase& phrase : phrases) {
        const QString words = QString::fromUtf8(phrase.text);
        // The letter test keeps “park” from matching “parken” and “limit” from matching “limits”.
        if (!match.startsWith(words) || letterAt(match, words.size()))
            continue;
        // The cut is counted in graphemes because lower-casing can change the number of code
        // units. “Continue with the blue-lamp app.” matches “continue with”, leaves “the blue lamp
        // app”, and after the filler is dropped gives “blue lamp app”.
        const QStringList rest = projectWords(
            trimmed.mid(text::graphemePrefix(trimmed, text::graphemeCount(words)).size()));
        const qsizetype count = rest.size();
        // Longer leftovers are taken for ordinary speech. “What's running on my Mac” leaves “my
        // Mac”, two words, and passes.
        const bool fits = needsProject(phrase.verb) ? count >= 1 && count <= 4 : count <= 3;
        // The first phrase that matches decides: with a bad word count no later row is tried, so
        // “continue” alone is no order.
        if (!fits)
            return std::nullopt;
        return ParsedOrder{phrase.verb, rest.join(QLatin1Char(' '))};
    }
    return std::nullopt;
}

std::vector<ZurufRouter::Candidate> uniqued(const std::vector<ZurufRouter::Candidate>& candidates)
{
    std::vector<ZurufRouter::Candidate> unique;
    QSet<QString> paths;
    for (const ZurufRouter::Candidate& candidate : candidates) {
        // The path identifies a project; the first candidate with a path is kept and the order
        // stays.
        if (paths.contains(candidate.path))
            continue;
        paths.insert(candidate.path);
        unique.push_back(candidate);
    }
    return unique;
}

OrderResolution resolve(const QString& words, const std::vector<ZurufRouter::Candidate>& candidates)
{
    const QString key = ZurufRouter::squash(words);
    const qsizetype length = text::graphemeCount(key);
    // One character is too little even for an exact match; the default resolution is returned.
    if (length < 2)
        return {};
    std::vector<ZurufRouter::Candidate> exact;
    for (const ZurufRouter::Candidate& candidate : candidates) {
        QStringList keys;
        for (const QString& alias : candidate.aliases)
            keys.append(ZurufRouter::squash(alias));
        keys.append(ZurufRouter::squash(candidate.name));
        if (const std::optional<QString> initials = ZurufRouter::initials(candidate.name))
            keys.append(*initials);
        if (keys.contains(key))
            exact.push_back(candidate);
    }
    // Must come before the count, or one project listed twice would be offered as a choice instead
    // of being settled.
    exact = uniqued(exact);
    if (exact.size() == 1)
        return {OrderResolution::Kind::one, exact};
    // Several exact matches end the search here, so partial ones never mix in.
    if (!exact.empty())
        return choiceOf(std::move(exact));
    if (length < 3)
        return {};
    std::vector<ZurufRouter::Candidate> partial;
    for (const ZurufRouter::Candidate& candidate : candidates) {
        const QString name = ZurufRouter::squash(candidate.name);
        // Three characters match only the start of a name, four or more match anywhere: “lam”
        // misses “bluelamp”, “lamp” finds it. Aliases and initials count only for exact matches.
        if (name.startsWith(key) || (length >= 4 && name.contains(key)))
            partial.push_back(candidate);
    }
    partial = uniqued(partial);
    if (partial.empty())
        return {};
    // Shortest names first, as the closest to what was said; equal lengths keep the candidates'
    // order. It has to run before choiceOf drops all but three.
    std::stable_sort(partial.begin(), partial.end(),
                     [](const auto& a, const auto& b) { return squashedLength(a) < squashedLength(b); });
    return choiceOf(std::move(partial));
}

QStringList labels(const std::vector<ZurufRouter::Candidate>& candidates)
{
    QStringList labels;
    for (const ZurufRouter::Candidate& candidate : candidates) {
        // The count includes the candidate itself, so 2 means another one shares the name.
        const auto sameName = std::count_if(candidates.begin(), candidates.end(),
                                            [&candidate](const auto& other) { return other.name == candidate.name; });
        // Two projects named “site” at /work/a/site and /work/b/site become “site · a” and “site ·
        // b”. There is one label per candidate, in the same order.
        if (sameName < 2)
            labels.append(candidate.name);
        else
            labels.append(candidate.name + QStringLiteral(" · ")
                          + QFileInfo(QFileInfo(candidate.path).path()).fileName());
    }
    return labels;
}

} // namespace tavrin::RemoteOrders
