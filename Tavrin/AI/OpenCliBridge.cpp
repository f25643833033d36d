/*
 * Picks up to two keywords from a text and asks an installed command-line tool for Hacker News
 * hits on given keywords. marketSignals() locates the tool, runs one blocking search per keyword,
 * one after the other, and joins the sections that have hits. A search that fails or finds nothing
 * only loses its own section, so the other keyword can still give a signal. When no section is
 * left, the whole result is absent.
 */
#include "Tavrin/AI/OpenCliBridge.h"

#include "common/Json.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/Text.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>

namespace tavrin::OpenCliBridge {

namespace {

constexpr int searchTimeoutSeconds = 45;
constexpr int hitsPerKeyword = 3;

const QStringList& stopWords()
{
    static const QStringList words{"eine", "einer",  "eines",   "einem",   "einen", "und",  "der",  "die",
                                   "das",  "mit",    "für",     "von",     "dem",   "den",  "des",  "ist",
                                   "sich", "the",    "and",     "for",     "with",  "that", "this", "app",
                                   "tool", "system", "projekt", "project", "über",  "per",  "via"};
    return words;
}

bool isCombiningMark(char32_t codePoint)
{
    const auto category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// Maximal runs of letters of any script; a combining mark stays with the letter before it.
QStringList words(const QString& text)
{
    QStringList found;
    QString current;
    const auto codePoints = text.toUcs4();
    for (const char32_t codePoint : codePoints) {
        // Works on code points, not UTF-16 units, so a letter outside the basic plane is not split
        // in two. Digits and punctuation end a run: "e-mail2go" gives "e", "mail" and "go". A
        // combining mark with no letter before it is dropped.
        if (QChar::isLetter(codePoint) || (!current.isEmpty() && isCombiningMark(codePoint))) {
            current += QString::fromUcs4(&codePoint, 1);
        } else if (!current.isEmpty()) {
            found << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        found << current;
    return found;
}

std::optional<qint64> integerMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // toInteger() gives 0 for a number with a fraction, so 12.5 is compared with 0 and rejected,
    // while 12.0 passes as 12.
    if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
        return std::nullopt;
    return value.toInteger();
}

// The hit lines of one keyword, or absent when the tool failed or printed no array of objects.
std::optional<QStringList> hackernewsHits(const QString& cli, const QString& keyword, int top)
{
    ProcessResult result;
    try {
        // The time-out holds for one keyword, so two searches in a row can take up to twice as
        // long.
        result = ProcessRunner::run({.program = cli,
                                     .arguments = {"hackernews", "search", keyword, "-f", "json"},
                                     .timeout = std::chrono::seconds(searchTimeoutSeconds),
                                     .gated = true});
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!result.succeeded() || result.output.isEmpty())
        return std::nullopt;
    QJsonValue document;
    try {
        document = json::parseValue(result.output.toUtf8());
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray hits = document.toArray();
    // A single entry that is no object discards the whole answer, whereas an object without a text
    // title is merely skipped below.
    if (!std::all_of(hits.begin(), hits.end(), [](const QJsonValue& hit) { return hit.isObject(); }))
        return std::nullopt;
    QStringList lines;
    // Only the first `top` entries are looked at; a skipped one is not replaced by a later hit, so
    // fewer lines can come back.
    for (qsizetype i = 0; i < std::min<qsizetype>(top, hits.size()); ++i) {
        const QJsonObject hit = hits.at(i).toObject();
        if (!hit.value("title").isString())
            continue;
        // "score" wins over "points", and a hit with neither shows 0: {"points": 87} is listed
        // with 87.
        const qint64 score = integerMember(hit, "score").value_or(integerMember(hit, "points").value_or(0));
        lines << QStringLiteral("  %1 \u00B7 %2").arg(score).arg(hit.value("title").toString());
    }
    return lines;
}

} // namespace

QStringList keywords(const QString& text)
{
    struct Tally {
        QString word;
        int count = 0;
        qsizetype length = 0;
    };
    QList<Tally> tallies; // in order of first occurrence
    QHash<QString, qsizetype> indexOf;
    for (const QString& word : words(text.toLower())) {
        const qsizetype length = text::graphemeCount(word);
        // Length counts visible characters, so a letter with a separate combining mark counts
        // once. Five is the shortest length that passes.
        if (length <= 4 || stopWords().contains(word))
            continue;
        const auto found = indexOf.constFind(word);
        if (found != indexOf.constEnd()) {
            ++tallies[*found].count;
        } else {
            // The map holds positions in `tallies`, which stay right because the list only grows
            // until the sort; after the sort the map must not be used.
            indexOf.insert(word, tallies.size());
            tallies.append({word, 1, length});
        }
    }
    // The stable sort keeps words that tie on both count and length in order of first occurrence.
    // "server kitchen garden server" gives "server" (twice), then "kitchen" (7 letters) before
    // "garden" (6).
    std::stable_sort(tallies.begin(), tallies.end(), [](const Tally& a, const Tally& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.length > b.length;
    });
    QStringList picked;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, tallies.size()); ++i)
        picked << tallies[i].word;
    return picked;
}

QStringList opencliCandidates(const QString& home)
{
    QStringList candidates{"/opt/homebrew/bin/opencli", "/usr/local/bin/opencli"};
    const QString versions = home + "/.nvm/versions/node";
    QStringList names = QDir(versions).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // This is text order, not version order: walked from the end, v9.0.0 comes before v20.1.0. A
    // missing versions folder gives no names and leaves just the two fixed candidates.
    std::sort(names.begin(), names.end());
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        candidates << versions + "/" + *name + "/bin/opencli";
    return candidates;
}

std::optional<QString> opencliPath(const QString& home)
{
    // The tool search path first; the Node versions' folders only this tool is installed in.
    QStringList folders;
    for (const QString& candidate : opencliCandidates(home))
        folders << QFileInfo(candidate).path();
    return ToolLocator::find(QStringLiteral("opencli"), folders);
}

std::optional<QString> marketSignals(const QStringList& keywords)
{
    if (keywords.isEmpty())
        return std::nullopt;
    const auto cli = opencliPath(locations::homeDir());
    if (!cli)
        return std::nullopt;
    QStringList sections;
    for (const QString& keyword : keywords) {
        const auto lines = hackernewsHits(*cli, keyword, hitsPerKeyword);
        // Both values go in with one arg() call, so a "%1" or "%2" inside a keyword or title is
        // not taken for a place marker.
        if (lines && !lines->isEmpty())
            sections << QStringLiteral("Hacker News search \u201C%1\u201D:\n%2").arg(keyword, lines->join('\n'));
    }
    if (sections.isEmpty())
        return std::nullopt;
    return sections.join('\n');
}

} // namespace tavrin::OpenCliBridge
