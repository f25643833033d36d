/*
 * Turns a model's free-form answer into a ReEntryReport, even when the JSON is wrapped in prose,
 * slightly malformed or cut off. decodeReport() tries the whole text, then each balanced object in
 * it, then a fenced block, and at last picks single values out by pattern. Each parsed candidate
 * has its value types normalised and its roadmap entries completed before decoding, and off-scale
 * scores removed after it. An echo of the prompt's template is refused at every stage. The only
 * shared state is constant tables built on first use.
 */
#include "Tavrin/AI/JSONRepair.h"

#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/PlainText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <variant>
#include <vector>

namespace tavrin::JSONRepair {

namespace {

const QString fence = QStringLiteral("```");

// Keys whose text values normalize() turns into integers, at whatever depth they occur. "v" is the
// score of one entry in the audit prompt's dimensions.
const QSet<QString>& intKeys()
{
    static const QSet<QString> keys{QStringLiteral("overall_gem_score"),  QStringLiteral("recency"),
                                    QStringLiteral("progress"),           QStringLiteral("impact"),
                                    QStringLiteral("effort_to_complete"), QStringLiteral("resumption_ease"),
                                    QStringLiteral("demand_score"),       QStringLiteral("v")};
    return keys;
}

const QSet<QString>& boolKeys()
{
    static const QSet<QString> keys{QStringLiteral("wip"), QStringLiteral("next")};
    return keys;
}

// The text between the fence at `open` (of length `openLength`) and the next fence.
std::optional<QString> betweenFences(const QString& text, qsizetype open, qsizetype openLength)
{
    // Callers pass the result of indexOf() unchecked, so a missing fence arrives here as -1.
    if (open < 0)
        return std::nullopt;
    const qsizetype contentStart = open + openLength;
    const qsizetype close = text.indexOf(fence, contentStart);
    // An unclosed block, as in a cut-off answer, counts as no block.
    if (close < 0)
        return std::nullopt;
    return plaintext::trimBlanksAndTabs(text.mid(contentStart, close - contentStart));
}

// A decimal integer text with an optional sign, as the whole text.
std::optional<qint64> integerText(const QString& text)
{
    qsizetype i = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    // Covers both an empty text and a sign standing alone.
    if (i == text.size())
        return std::nullopt;
    // Checked by hand because toLongLong() also accepts surrounding whitespace: " 72" is refused
    // here.
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits beyond the 64-bit range fail the conversion and give nothing, not a clipped number.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The prompts ask for every score from 0 to 100; a score off that scale is no rating and is
// left out rather than stored.
void dropOffScaleScores(ReEntryReport& report)
{
    using Score = std::optional<qint64> ReEntryReport::*;
    // Only these six top-level scores are checked; the values inside `dimensions` are left as they
    // came.
    for (Score score : std::initializer_list<Score>{&ReEntryReport::overallGemScore, &ReEntryReport::recency,
                                                    &ReEntryReport::progress, &ReEntryReport::impact,
                                                    &ReEntryReport::effortToComplete, &ReEntryReport::resumptionEase}) {
        // Both ends belong to the scale: 0 and 100 stay, -1 and 101 are cleared.
        if (report.*score && (*(report.*score) < 0 || *(report.*score) > 100))
            report.*score = std::nullopt;
    }
}

// Parsed (an object or an array at the top), normalised, and decoded as a report.
std::optional<ReEntryReport> decodeNormalized(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonValue normalized = withRoadmapNext(
        normalize(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array())));
    // A top-level array parses and gets this far, but cannot be a report.
    if (!normalized.isObject())
        return std::nullopt;
    try {
        ReEntryReport report = ReEntryReport::fromJson(normalized);
        dropOffScaleScores(report);
        return report;
    } catch (const json::DecodeError&) {
        // A wrong shape counts as no result, so decodeReport() can go on to its next candidate.
        return std::nullopt;
    }
}

// Separates a report from a stray object such as an echo of one nested record.
bool hasSubstance(const ReEntryReport& report)
{
    // Tests presence, not size: a score of 0 is substance. An off-scale score has been cleared by
    // now and no longer counts.
    return report.overallGemScore || report.vision || report.threads || report.architecture || report.roadmap
        || report.dimensions;
}

// A value as the prompts show it to be filled in ("<1 sentence>", "<hex>"), never a value a
// model wrote about the project.
bool isPlaceholder(const QString& value)
{
    // Exactly one pair of brackets is required, so "<1 sentence>" matches, but "<b>bold</b>" does
    // not.
    const QString text = value.trimmed();
    return text.size() >= 2 && text.startsWith(u'<') && text.endsWith(u'>') && text.count(u'<') == 1
        && text.count(u'>') == 1;
}

// An answer that repeats the prompt's template instead of filling it in holds no rating,
// whatever it decodes to.
bool echoesTemplate(const ReEntryReport& report)
{
    // One placeholder is enough to refuse the whole report, even if other fields look filled in.
    for (const std::optional<QString>* text :
         {&report.aiNote, &report.aiSuggestion, &report.reEntryAction, &report.reEntryWhy, &report.reEntryEffort,
          &report.vision, &report.accent}) {
        if (*text && isPlaceholder(**text))
            return true;
    }
    return false;
}

std::optional<ReEntryReport> filledIn(std::optional<ReEntryReport> report)
{
    return report && !echoesTemplate(*report) ? report : std::nullopt;
}

// The stricter gate, for candidates found without a fence: the report needs substance and must
// pass filledIn() as well.
std::optional<ReEntryReport> withSubstance(std::optional<ReEntryReport> report)
{
    return report && hasSubstance(*report) ? filledIn(std::move(report)) : std::nullopt;
}

enum class ScalarKind { Integer, Text };

// One top-level value that can be rescued by pattern. `kind` shapes the pattern, while the type
// held in `member` decides how the match is read, so the two must agree.
struct ScalarField {
    const char* key;
    ScalarKind kind;
    std::variant<std::optional<qint64> ReEntryReport::*, std::optional<QString> ReEntryReport::*> member;
    QRegularExpression pattern;
};

// The key is matched with its opening quote, so "recency" is not found at the end of a longer key.
// For integers, group 1 holds the optional quote and \1 demands the same at the end: "72" and 72
// both match, but a quoted number cut off before its closing quote does not. For texts, group 1 is
// the whole literal, or a bare integer.
QRegularExpression scalarPattern(const QString& key, ScalarKind kind)
{
    // Possessive repetition: the same matches as the plain form, without backtracking over
    // long strings.
    // An integer may come as text ("72"), as models send scores; the value is the last group.
    const QString value = kind == ScalarKind::Integer ? QStringLiteral("(\"?)(-?\\d+)\\1")
                                                      : QStringLiteral("(\"(?:[^\"\\\\]++|\\\\.)*+\"|-?\\d+)");
    return QRegularExpression(QLatin1Char('"') + key + QStringLiteral("\":\\s*") + value);
}

const std::vector<ScalarField>& scalarFields()
{
    static const std::vector<ScalarField> fields = [] {
        using R = ReEntryReport;
        std::vector<ScalarField> list{
            {"overall_gem_score", ScalarKind::Integer, &R::overallGemScore, {}},
            {"recency", ScalarKind::Integer, &R::recency, {}},
            {"progress", ScalarKind::Integer, &R::progress, {}},
            {"impact", ScalarKind::Integer, &R::impact, {}},
            {"effort_to_complete", ScalarKind::Integer, &R::effortToComplete, {}},
            {"ai_note", ScalarKind::Text, &R::aiNote, {}},
            {"ai_suggestion", ScalarKind::Text, &R::aiSuggestion, {}},
            {"resumption_ease", ScalarKind::Integer, &R::resumptionEase, {}},
            {"re_entry_action", ScalarKind::Text, &R::reEntryAction, {}},
            {"re_entry_why", ScalarKind::Text, &R::reEntryWhy, {}},
            {"re_entry_effort", ScalarKind::Text, &R::reEntryEffort, {}},
            {"vision", ScalarKind::Text, &R::vision, {}},
            {"accent", ScalarKind::Text, &R::accent, {}},
        };
        // Patterns are filled in afterwards since they derive from key and kind; the static table
        // compiles them only once.
        for (ScalarField& field : list)
            field.pattern = scalarPattern(QString::fromLatin1(field.key), field.kind);
        return list;
    }();
    return fields;
}

// A rescued string literal: outer quotes off, escaped quotes and line feeds restored;
// other escapes stay as they are.
QString cleanedText(QString capture)
{
    // A bare number, which the text pattern also admits, has no quotes and passes unchanged.
    static const QRegularExpression outerQuotes(QStringLiteral("^\"+|\"+$"));
    capture.remove(outerQuotes);
    capture.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    capture.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return capture;
}

} // namespace

std::optional<QString> extractJSON(const QString& text)
{
    const QString jsonFence = fence + QStringLiteral("json");
    // A block marked json wins even when a plain block stands before it.
    if (auto block = betweenFences(text, text.indexOf(jsonFence), jsonFence.size()))
        return block;
    return betweenFences(text, text.indexOf(fence), fence.size());
}

namespace {

std::optional<QString> spanBetween(const QString& text, QChar open, QChar close)
{
    // Nesting is not looked at: for braces, "a {x} b {y}" gives "{x} b {y}", prose included.
    const qsizetype first = text.indexOf(open);
    const qsizetype last = text.lastIndexOf(close);
    if (first < 0 || last < first)
        return std::nullopt;
    return text.mid(first, last - first + 1);
}

} // namespace

std::optional<QString> braceSpan(const QString& text)
{
    return spanBetween(text, u'{', u'}');
}

std::optional<QString> bracketSpan(const QString& text)
{
    return spanBetween(text, u'[', u']');
}

// Scans once, copying characters while inside an object. Only outermost objects are returned: `x
// {"a":{}} y {"b":1}` gives two, and the inner {} is not listed by itself. An object still open at
// the end of the text is dropped.
QStringList allBalancedObjects(const QString& text)
{
    QStringList objects;
    QString buffer;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (depth == 0) {
            // Quotation marks are not followed here: a "{" in quoted prose starts an object too.
            if (c == u'{') {
                buffer = QStringLiteral("{");
                depth = 1;
            }
            continue;
        }
        // The character after a backslash is copied untested, so an escaped quote does not end the
        // string.
        if (escaped) {
            buffer.append(c);
            escaped = false;
        } else if (inString) {
            // JSON forbids raw line feeds, carriage returns and tabs inside strings. Writing them
            // as escapes lets an object parse here although the whole text failed.
            switch (c.unicode()) {
            case u'\\':
                buffer.append(c);
                escaped = true;
                break;
            case u'"':
                buffer.append(c);
                inString = false;
                break;
            case u'\n':
                buffer.append(QStringLiteral("\\n"));
                break;
            case u'\r':
                buffer.append(QStringLiteral("\\r"));
                break;
            case u'\t':
                buffer.append(QStringLiteral("\\t"));
                break;
            default:
                buffer.append(c);
            }
        } else {
            buffer.append(c);
            if (c == u'"') {
                // From here braces are text and leave the depth alone until the closing quote.
                inString = true;
            } else if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                if (depth == 1) {
                    objects.append(buffer);
                    buffer.clear();
                }
                --depth;
            }
        }
    }
    return objects;
}

// Works down the tree and returns a changed copy. The key decides the conversion: "72" under
// "impact" becomes 72 and "TRUE" under "next" becomes true, while "72.5" or "yes" stays text.
QJsonValue normalize(const QJsonValue& value, const QString& key)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (intKeys().contains(key)) {
            if (const auto number = integerText(text))
                return QJsonValue(*number);
        } else if (boolKeys().contains(key)) {
            const QString lower = text.toLower();
            if (lower == QStringLiteral("true"))
                return true;
            if (lower == QStringLiteral("false"))
                return false;
        }
        return value;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = normalize(it.value(), it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // Elements are passed without a key; objects among them supply their own for their
        // members.
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = normalize(*it);
        return array;
    }
    return value;
}

QJsonValue withRoadmapNext(const QJsonValue& value)
{
    const QString roadmapKey = QStringLiteral("roadmap");
    const QString nextKey = QStringLiteral("next");
    if (!value.isObject() || !value.toObject().value(roadmapKey).isArray())
        return value;
    QJsonObject report = value.toObject();
    QJsonArray roadmap = report.value(roadmapKey).toArray();
    for (auto it = roadmap.begin(); it != roadmap.end(); ++it) {
        if (!(*it).isObject())
            continue;
        QJsonObject item = (*it).toObject();
        // Only a missing or null `next` is filled in; an existing value stays, whatever its type.
        if (item.value(nextKey).isUndefined() || item.value(nextKey).isNull()) {
            item.insert(nextKey, false);
            *it = item;
        }
    }
    // toArray() gave a copy, so the changed roadmap has to be put back.
    report.insert(roadmapKey, roadmap);
    return report;
}

std::optional<ReEntryReport> decodeReport(const QString& text)
{
    if (auto whole = withSubstance(decodeNormalized(text)))
        return whole;
    // The first object that passes wins; a small stray object before the report fails the
    // substance test and is skipped.
    for (const QString& object : allBalancedObjects(text)) {
        if (auto report = withSubstance(decodeNormalized(object)))
            return report;
    }
    // A fenced block is taken as the answer even without substance.
    if (const auto block = extractJSON(text)) {
        if (auto report = filledIn(decodeNormalized(*block)))
            return report;
    }
    return rescueScalars(text);
}

// Searches the raw text, so it needs no closed object. From `{"overall_gem_score": 64, "vision":
// "A to` it keeps the score 64 and leaves the vision absent, as its closing quote is missing.
std::optional<ReEntryReport> rescueScalars(const QString& text)
{
    ReEntryReport report;
    for (const ScalarField& field : scalarFields()) {
        // The first match counts, at any depth in the text.
        const QRegularExpressionMatch match = field.pattern.match(text);
        if (!match.hasMatch())
            continue;
        if (const auto* integer = std::get_if<std::optional<qint64> ReEntryReport::*>(&field.member)) {
            bool ok = false;
            // The last group is the number itself, without its quote. On overflow the field stays
            // absent.
            const qint64 value = match.captured(match.lastCapturedIndex()).toLongLong(&ok, 10);
            if (ok)
                report.*(*integer) = value;
        } else {
            report.*std::get<std::optional<QString> ReEntryReport::*>(field.member) = cleanedText(match.captured(1));
        }
    }
    // Has to run before the score test below: a score of 640 is cleared here, and the report is
    // then refused.
    dropOffScaleScores(report);
    // Without its score a cut-off document holds no rating; with placeholders it is the
    // prompt's template, echoed.
    if (!report.overallGemScore || echoesTemplate(report))
        return std::nullopt;
    qCWarning(lcAi).noquote()
        << QStringLiteral("JSONRepair: document corrupt — scalars rescued (score %1), deep fields partly lost")
               .arg(*report.overallGemScore);
    return report;
}

} // namespace tavrin::JSONRepair
