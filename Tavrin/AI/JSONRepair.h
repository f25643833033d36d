#pragma once

// Lenient reading of model answers. Models wrap their JSON in prose and Markdown fences,
// break lines inside string values, send numbers and booleans as text, or stop half-way
// through a long document; these functions find and repair what can be read.
// Free of state and side effects (apart from the rescue's warning line): safe on any thread.

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Json.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::JSONRepair {

// The text of the first fenced block: between the first "```json" and the next "```",
// else between the first two "```" (a language word after the opening fence stays).
// Trimmed of spaces and tabs only. Absent when there is no such pair.
std::optional<QString> extractJSON(const QString& text);

// The text from the first "{" through the last "}", when both occur in that order.
// Absent otherwise (no brace, or the last "}" stands before the first "{").
std::optional<QString> braceSpan(const QString& text);
// The same for a list: from the first "[" through the last "]".
std::optional<QString> bracketSpan(const QString& text);

// The balanced top-level objects of `text` in order of appearance, with raw line feeds,
// carriage returns and tabs inside their strings escaped so that they parse again.
// An object still open at the end of the text is dropped.
QStringList allBalancedObjects(const QString& text);

// Strings that models send for numbers and booleans, turned into the JSON types the
// records expect: decimal integer texts under score keys, "true"/"false" under flag keys.
// `key` is the member name the value stands under (empty inside arrays and at the top).
QJsonValue normalize(const QJsonValue& value, const QString& key = {});

// A report object whose "roadmap" elements lack "next" (or hold null there), with
// "next": false written into them. The analysis prompts show the later steps without the
// flag, so a model that follows them exactly leaves it out. Every other value is returned
// unchanged. Only model answers pass through here; stored records decode as they are.
QJsonValue withRoadmapNext(const QJsonValue& value);

namespace detail {
// One strict attempt: the text as a JSON document, its roadmap completed, decoded as T;
// absent on any failure.
template <typename T>
std::optional<T> tryDecode(const QString& text)
{
    try {
        return json::decode<T>(withRoadmapNext(json::parseValue(text.toUtf8())), {});
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}
} // namespace detail

// The first of these that decodes strictly as T: the text itself, its fenced block, its
// brace span. For answers that wrap one well-formed document in prose or a fence.
template <typename T>
std::optional<T> decodeWrapped(const QString& text)
{
    if (auto whole = detail::tryDecode<T>(text))
        return whole;
    if (const auto block = extractJSON(text))
        if (auto decoded = detail::tryDecode<T>(*block))
            return decoded;
    if (const auto span = braceSpan(text))
        return detail::tryDecode<T>(*span);
    return std::nullopt;
}

// The first of these that decodes as T: the whole text, each balanced object in order,
// the fenced block. No value is changed beyond the escaping of the object scan.
template <typename T>
std::optional<T> decode(const QString& text)
{
    if (auto whole = detail::tryDecode<T>(text))
        return whole;
    for (const QString& object : allBalancedObjects(text)) {
        if (auto decoded = detail::tryDecode<T>(object))
            return decoded;
    }
    if (const auto block = extractJSON(text))
        return detail::tryDecode<T>(*block);
    return std::nullopt;
}

// The analysis report of an answer: the whole text, then each balanced object (both only
// when the report has substance: a score, vision, threads, architecture, roadmap or
// dimensions), then the fenced block, each after normalisation; last the scalar rescue.
// A report whose text fields hold the prompt's placeholders ("<1 sentence>") is an echo of
// the template and never taken: absent when nothing else is found, so the answer is not readable.
std::optional<ReEntryReport> decodeReport(const QString& text);

// The thirteen scalar fields of a report read with patterns from a document that no longer
// parses (typically one cut off mid-way); an integer is read also when it came as text ("72").
// Absent unless the score is found, and absent when
// a text field holds a placeholder; a rescue is logged as a warning.
std::optional<ReEntryReport> rescueScalars(const QString& text);

} // namespace tavrin::JSONRepair
