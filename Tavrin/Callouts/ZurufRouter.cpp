/*
 * Reduces texts and names to one comparison form and applies the routing rules to it. Tokens are
 * cut from the text, squashed and compared as whole keys, so both sides of a comparison must pass
 * through squash, and a change there shifts every key at once. matchProject leaves the decision to
 * ZurufRouteIndex, which calls back into tokenize, squash, nameKeys and leadingType. matchNames
 * takes a path of its own and looks names up among runs of neighbouring words.
 */
#include "Tavrin/Callouts/ZurufRouter.h"

#include "Tavrin/Callouts/ZurufRouteIndex.h"
#include "common/Text.h"

#include <QSet>

#include <array>
#include <utility>

namespace tavrin::ZurufRouter {

namespace {

// Initials that are ordinary words would route every sentence that uses them.
const QSet<QString>& commonWords()
{
    static const QSet<QString> words{u"has"_qs, u"had"_qs, u"the"_qs, u"and"_qs, u"for"_qs, u"not"_qs, u"was"_qs,
                                     u"are"_qs, u"you"_qs, u"all"_qs, u"can"_qs, u"but"_qs, u"get"_qs, u"app"_qs,
                                     u"use"_qs, u"new"_qs, u"now"_qs, u"our"_qs, u"out"_qs, u"das"_qs, u"die"_qs,
                                     u"der"_qs, u"den"_qs, u"dem"_qs, u"des"_qs, u"ein"_qs, u"und"_qs, u"ist"_qs,
                                     u"mit"_qs, u"von"_qs, u"auf"_qs, u"aus"_qs, u"bei"_qs, u"wie"_qs, u"war"_qs,
                                     u"wir"_qs, u"sie"_qs, u"man"_qs, u"nur"_qs, u"zum"_qs, u"zur"_qs, u"tag"_qs};
    return words;
}

// Words that often open a sentence: never a nickname when they come first.
const QSet<QString>& openers()
{
    static const QSet<QString> words{
        u"i"_qs,         u"we"_qs,    u"you"_qs,    u"my"_qs,       u"the"_qs,   u"this"_qs,  u"that"_qs,
        u"how"_qs,       u"what"_qs,  u"why"_qs,    u"when"_qs,     u"where"_qs, u"can"_qs,   u"could"_qs,
        u"should"_qs,    u"must"_qs,  u"please"_qs, u"still"_qs,    u"also"_qs,  u"and"_qs,   u"but"_qs,
        u"test"_qs,      u"new"_qs,   u"just"_qs,   u"actually"_qs, u"maybe"_qs, u"today"_qs, u"tomorrow"_qs,
        u"yesterday"_qs, u"there"_qs, u"it"_qs,     u"its"_qs,      u"lets"_qs,  u"let"_qs};
    return words;
}

// Words that can follow a pointer word without naming a project, as in "for tomorrow" or "about
// this". They are compared with squashed words, so entries must be lower case and free of
// punctuation.
const QSet<QString>& stopWords()
{
    static const QSet<QString> words{
        u"tomorrow"_qs, u"today"_qs,      u"later"_qs,    u"now"_qs,     u"me"_qs,     u"you"_qs,     u"us"_qs,
        u"all"_qs,      u"everything"_qs, u"the"_qs,      u"this"_qs,    u"that"_qs,   u"my"_qs,      u"our"_qs,
        u"your"_qs,     u"them"_qs,       u"next"_qs,     u"tonight"_qs, u"monday"_qs, u"tuesday"_qs, u"wednesday"_qs,
        u"thursday"_qs, u"friday"_qs,     u"saturday"_qs, u"sunday"_qs,  u"week"_qs,   u"it"_qs};
    return words;
}

// After these a nickname is expected ("in", "zu", "zum" and "im" name places too often).
const QSet<QString>& nicknamePointerWords()
{
    static const QSet<QString> words{u"for"_qs, u"at"_qs, u"on"_qs, u"about"_qs, u"re"_qs, u"für"_qs, u"bei"_qs};
    return words;
}

// Longer forms stand before the shorter form they begin with.
const std::array<std::pair<const char16_t*, ZurufType>, 36> leadingWords{{
    {u"ideas", ZurufType::Idee},          {u"idea", ZurufType::Idee},        {u"problems", ZurufType::Problem},
    {u"problem", ZurufType::Problem},     {u"bugs", ZurufType::Problem},     {u"bug", ZurufType::Problem},
    {u"error", ZurufType::Problem},       {u"questions", ZurufType::Frage},  {u"question", ZurufType::Frage},
    {u"tasks", ZurufType::Auftrag},       {u"task", ZurufType::Auftrag},     {u"todo", ZurufType::Auftrag},
    {u"to-do", ZurufType::Auftrag},       {u"notes", ZurufType::Notiz},      {u"note", ZurufType::Notiz},
    {u"link", ZurufType::Link},           {u"thoughts", ZurufType::Gedanke}, {u"thought", ZurufType::Gedanke},
    {u"keep in mind", ZurufType::Merken}, {u"remember", ZurufType::Merken},  {u"bookmark", ZurufType::Merken},
    {u"brand new", ZurufType::Neu},       {u"ideen", ZurufType::Idee},       {u"idee", ZurufType::Idee},
    {u"fehler", ZurufType::Problem},      {u"fragen", ZurufType::Frage},     {u"frage", ZurufType::Frage},
    {u"aufgaben", ZurufType::Auftrag},    {u"aufgabe", ZurufType::Auftrag},  {u"auftrag", ZurufType::Auftrag},
    {u"notizen", ZurufType::Notiz},       {u"notiz", ZurufType::Notiz},      {u"gedanken", ZurufType::Gedanke},
    {u"gedanke", ZurufType::Gedanke},     {u"merk dir", ZurufType::Merken},  {u"merken", ZurufType::Merken},
}};

// Marks count as part of a word, so an accent that has no composed form with its letter does not
// cut the word in two.
bool isWordScalar(char32_t scalar)
{
    return QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar);
}

bool isLetterOrNumber(char32_t scalar)
{
    return QChar::isLetterOrNumber(scalar);
}

QString fromScalars(const std::u32string& scalars)
{
    return QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));
}

// Cuts `text` at every scalar for which `keep` is false; empty pieces are dropped.
template <typename Keep>
QStringList splitWhere(const QString& text, Keep keep)
{
    QStringList pieces;
    std::u32string current;
    // Composing comes before cutting: "u" followed by a combining diaeresis becomes the single
    // letter "ü" and stays inside its word. Working on scalars keeps surrogate pairs whole.
    for (const char32_t scalar : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (keep(scalar)) {
            current.push_back(scalar);
        } else if (!current.empty()) {
            pieces << fromScalars(current);
            current.clear();
        }
    }
    if (!current.empty())
        pieces << fromScalars(current);
    return pieces;
}

bool longEnough(const QString& key, qsizetype characters)
{
    return text::graphemeCount(key) >= characters;
}

// The text's words (runs of letters and numbers) joined in runs of one to three, squashed;
// with `capitalisedOnly`, only runs whose first word starts with a capital.
QSet<QString> phrases(const QString& text, bool capitalisedOnly)
{
    const QStringList words = splitWhere(text, isLetterOrNumber);
    QSet<QString> found;
    for (qsizetype start = 0; start < words.size(); ++start) {
        // Taking the first character needs no length check, because splitWhere drops empty pieces.
        if (capitalisedOnly && !words.at(start).at(0).isUpper())
            continue;
        QString joined;
        // "Disk Map Tool" gives "disk", "diskmap", "diskmaptool", "map", "maptool" and "tool". A
        // name written as four separate words is therefore not found.
        for (qsizetype length = 1; length <= 3 && start + length <= words.size(); ++length) {
            joined += words.at(start + length - 1);
            found.insert(squash(joined));
        }
    }
    return found;
}

std::optional<Candidate> matchNamesIn(const QString& text, bool capitalisedOnly,
                                      const std::vector<Candidate>& candidates)
{
    const QSet<QString> found = phrases(text, capitalisedOnly);
    const Candidate* hit = nullptr;
    for (const Candidate& candidate : candidates) {
        QStringList keys{squash(candidate.name)};
        for (const QString& alias : candidate.aliases)
            keys << squash(alias);
        // Whole keys are compared, never parts of words, and several matching keys of one
        // candidate still count as one hit.
        const bool named = std::any_of(keys.cbegin(), keys.cend(), [&found](const QString& key) {
            return longEnough(key, 4) && found.contains(key);
        });
        if (!named)
            continue;
        if (hit)
            return std::nullopt; // never broken by the order of the candidates
        hit = &candidate;
    }
    return hit ? std::optional(*hit) : std::nullopt;
}

} // namespace

QStringList tokenize(const QString& text)
{
    return splitWhere(text, [](char32_t scalar) { return isWordScalar(scalar) || scalar == U'_' || scalar == U'-'; });
}

QString squash(const QString& text)
{
    std::u32string kept;
    // With spaces and punctuation dropped, "Disk-Map", "disk map" and "DiskMap" all become
    // "diskmap". A text of punctuation only becomes empty.
    for (const char32_t scalar : text.toLower().normalized(QString::NormalizationForm_C).toUcs4()) {
        if (isWordScalar(scalar))
            kept.push_back(scalar);
    }
    return fromScalars(kept);
}

LeadingType leadingType(const QString& text)
{
    const QString trimmed = text.trimmed().normalized(QString::NormalizationForm_C);
    const QString lower = trimmed.toLower();
    for (const auto& [word, type] : leadingWords) {
        const QString leading = QString::fromUtf16(word);
        if (!lower.startsWith(leading))
            continue;
        const QString after = lower.mid(leading.size());
        // A letter right after the leading word means a longer word: "ideal" begins with "idea"
        // but names no type. A colon, space or digit ends the word, and so does the end of the
        // text.
        if (!after.isEmpty() && QChar::isLetter(after.toUcs4().front()))
            continue;
        // The rest is cut from the text with its case kept, so "Idea: Disk Map" gives Idee and
        // "Disk Map".
        return {type, tavrin::text::trimmedOf(trimmed.mid(leading.size()), u" :,.-\u2013")};
    }
    return {std::nullopt, trimmed};
}

std::optional<QString> initials(const QString& name)
{
    std::vector<std::u32string> parts;
    std::u32string current;
    // A part ends at a separator or before a capital that follows anything but a capital. A digit
    // counts as such, so "Disk2Map" splits into "Disk2" and "Map".
    for (const char32_t scalar : name.toUcs4()) {
        if (scalar == U'_' || scalar == U'-' || scalar == U' ' || scalar == U'.') {
            if (!current.empty())
                parts.push_back(std::exchange(current, {}));
            continue;
        }
        // A capital after a lower-case letter starts a part: "MailKit", not "JSONKit".
        if (QChar::isUpper(scalar) && !current.empty() && !QChar::isUpper(current.back()))
            parts.push_back(std::exchange(current, {}));
        current.push_back(scalar);
    }
    if (!current.empty())
        parts.push_back(current);
    if (parts.size() < 2)
        return std::nullopt;
    std::u32string firsts;
    // Parts are stored only when they hold something, even with several separators in a row, so
    // each has a first scalar.
    for (const std::u32string& part : parts)
        firsts.push_back(part.front());
    return fromScalars(firsts).toLower();
}

// The first pointer word decides when a word follows it: "idea for Brain: search" gives "brain".
// Only without such a pair is the first word after the type considered.
std::optional<QString> nicknameCandidate(const QString& text)
{
    const QStringList tokens = tokenize(text);
    const auto pointer = std::find_if(tokens.cbegin(), tokens.cend(), [](const QString& token) {
        return nicknamePointerWords().contains(token.toLower());
    });
    // A pointer word at the very end has nothing to point at, so "what is this for" falls through
    // to its first word, "what", which the openers then reject.
    if (pointer != tokens.cend() && pointer + 1 != tokens.cend()) {
        const QString word = squash(*(pointer + 1));
        if (longEnough(word, 3) && !stopWords().contains(word))
            return word;
        return std::nullopt; // later pointer words are not tried
    }
    const QStringList rest = tokenize(leadingType(text).rest);
    if (rest.isEmpty())
        return std::nullopt;
    const QString word = squash(rest.constFirst());
    // The openers are tested only here. After a pointer word they are allowed, so "for test" can
    // still offer "test".
    if (longEnough(word, 3) && !stopWords().contains(word) && !openers().contains(word))
        return word;
    return std::nullopt;
}

std::optional<Candidate> matchProject(const QString& text, const std::vector<Candidate>& candidates,
                                      bool aliasesAnywhere)
{
    // The index gets a copy of the candidates in the same order, so the position it returns is
    // valid in `candidates` too. It is built anew on each call; for many texts against one list,
    // hold a ZurufRouteIndex instead.
    const ZurufRouteIndex index(candidates);
    const std::optional<qsizetype> hit = index.match(text, aliasesAnywhere);
    return hit ? std::optional(candidates.at(size_t(*hit))) : std::nullopt;
}

std::optional<Candidate> matchNames(const QString& subject, const QString& body,
                                    const std::vector<Candidate>& candidates)
{
    // A subject that names two candidates gives none, just like one that names nobody, so the body
    // may still decide in both cases.
    if (std::optional<Candidate> hit = matchNamesIn(subject, false, candidates))
        return hit;
    // Body text is running prose; the capital keeps an everyday lower-case word from counting as
    // the project of that name.
    return matchNamesIn(body, true, candidates);
}

QStringList nameKeys(const QString& name)
{
    QStringList keys;
    const QString squashed = squash(name);
    // "Disk Map Tool" is matched by "diskmaptool" and "dmt", but "MailKit" only by "mailkit",
    // since "mk" is too short. A name may end up with no key at all and is then reachable through
    // its aliases only.
    if (longEnough(squashed, 3))
        keys << squashed;
    const std::optional<QString> letters = initials(name);
    if (letters && longEnough(*letters, 3) && !commonWords().contains(*letters))
        keys << *letters;
    return keys;
}

} // namespace tavrin::ZurufRouter
