/*
 * Asks the AI about a callout, reads its answer and lays that answer over the callout. `prompt`
 * spells out the JSON keys that `hasExpectedTypes` checks and `decodeAttempt` reads, so a key has
 * to change in all three together. `parse` yields cleaned texts with project and area still as
 * names; `appliedTo` looks those up among the known projects and areas. Nothing is stored here:
 * `appliedTo` returns a changed copy.
 */
#include "Tavrin/Callouts/CalloutEnrichment.h"

#include "Tavrin/AI/OutsideText.h"
#include "common/EnumText.h"
#include "common/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

namespace {

// The most of a linked page that goes into the question; a longer page loses its end.
constexpr qsizetype contentLimit = 28000;

// Broken JSON gives an empty document, so it is turned down here just like a valid array.
std::optional<QJsonObject> decodeObject(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject())
        return document.object();
    return std::nullopt;
}

// A missing key reads as undefined, so leaving a key out and answering null mean the same.
bool isTextOrAbsent(const QJsonValue& value)
{
    return value.isString() || value.isNull() || value.isUndefined();
}

// Trimmed; empty and the word "null" count as no value.
std::optional<QString> cleaned(const QJsonValue& value)
{
    // `toString` gives an empty text for anything that is not a string, so null and missing keys
    // end up absent as well. “ NULL ” is absent too, after trimming and without regard to letter
    // case.
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return text;
}

// A key of the wrong JSON type fails the whole answer, as a strict decoder would.
bool hasExpectedTypes(const QJsonObject& object)
{
    // Without this check a title of 42 would pass through `cleaned` as merely absent. A new text
    // key belongs in this list as well.
    for (const char* key : {"title", "text", "summary", "what_for", "project", "area", "type"}) {
        if (!isTextOrAbsent(object.value(QLatin1String(key))))
            return false;
    }
    const QJsonValue points = object.value(QStringLiteral("points"));
    if (!(points.isArray() || points.isNull() || points.isUndefined()))
        return false;
    // A null or missing list reads as an empty array and passes. A null among the points is
    // tolerated and dropped when they are read.
    for (const QJsonValue& point : points.toArray()) {
        if (!isTextOrAbsent(point))
            return false;
    }
    const QJsonValue related = object.value(QStringLiteral("related"));
    if (!(related.isArray() || related.isNull() || related.isUndefined()))
        return false;
    // Stricter than the points: an entry has to be an object with both texts, since a null or
    // half-filled pair fails the whole answer.
    for (const QJsonValue& entry : related.toArray()) {
        const QJsonObject pair = entry.toObject();
        if (!entry.isObject() || !pair.value(QStringLiteral("project")).isString()
            || !pair.value(QStringLiteral("why")).isString())
            return false;
    }
    return true;
}

std::optional<CalloutEnrichment> decodeAttempt(const QString& text)
{
    const std::optional<QJsonObject> object = decodeObject(text);
    if (!object || !hasExpectedTypes(*object))
        return std::nullopt;
    CalloutEnrichment enrichment;
    enrichment.title = cleaned(object->value(QStringLiteral("title")));
    enrichment.text = cleaned(object->value(QStringLiteral("text")));
    enrichment.summary = cleaned(object->value(QStringLiteral("summary")));
    enrichment.whatFor = cleaned(object->value(QStringLiteral("what_for")));
    enrichment.project = cleaned(object->value(QStringLiteral("project")));
    enrichment.area = cleaned(object->value(QStringLiteral("area")));
    // Lower case first, so that “Frage” is read like the “frage” the prompt lists.
    if (const std::optional<QString> type = cleaned(object->value(QStringLiteral("type"))))
        enrichment.type = enumFromString<ZurufType>(type->toLower());
    for (const QJsonValue& point : object->value(QStringLiteral("points")).toArray()) {
        if (const std::optional<QString> text = cleaned(point))
            enrichment.points << *text;
    }
    // An empty list and no list differ: [] becomes an empty value, which clears the callout's
    // related projects in `appliedTo`, while null or a missing key leaves them as they are.
    if (object->value(QStringLiteral("related")).isArray()) {
        std::vector<Find::Related> related;
        for (const QJsonValue& entry : object->value(QStringLiteral("related")).toArray())
            related.push_back({entry[QStringLiteral("project")].toString(), entry[QStringLiteral("why")].toString()});
        enrichment.related = std::move(related);
    }
    return enrichment;
}

} // namespace

std::optional<CalloutEnrichment> CalloutEnrichment::parse(const QString& answer)
{
    if (std::optional<CalloutEnrichment> whole = decodeAttempt(answer))
        return whole;
    // Drops words or code fences around the object. In `Sure: {"title":"A"}.` the braces stand at
    // 6 and 18, so the 13 characters from 6 on are decoded.
    const qsizetype open = answer.indexOf(QLatin1Char('{'));
    const qsizetype close = answer.lastIndexOf(QLatin1Char('}'));
    // Covers a missing brace of either kind as well as a closing one that comes before the first
    // opening one.
    if (open < 0 || close <= open)
        return std::nullopt;
    return decodeAttempt(answer.mid(open, close - open + 1));
}

QString CalloutEnrichment::projectLabel(const QString& name, const QStringList& aliases)
{
    // “Garden” with the words “beds” and “green” becomes “Garden (beds, green)”; without words the
    // bare name stays. `appliedTo` cuts at the same “ (”, so the two have to agree on this form.
    const QString words = aliases.mid(0, 5).join(QStringLiteral(", "));
    return words.isEmpty() ? name : name + QStringLiteral(" (") + words + u')';
}

QString CalloutEnrichment::prompt(const Find& find, const QString& content, const QString& portfolioBrief,
                                  const QStringList& projectNames, const QStringList& areaNames)
{
    QString prompt = QStringLiteral(
                         "You are Tavrin, a rovivo who cleans up thoughts from on the go (callouts) and found links "
                         "and assigns them to the user’s projects. Invent nothing that is not in the callout.\n\n"
                         "The callout (verbatim, possibly dictated, with filler words):\n")
        + outsideText::calloutWords(find.source, find.rawValue) + QStringLiteral("\n\n");
    // Content equal to the raw value is left out, because the callout's words already stand above.
    if (!content.isEmpty() && content != find.rawValue)
        prompt += QStringLiteral("Content of the linked page (shortened), to describe:\n")
            + outsideText::fenced(QStringLiteral("the linked page"), text::graphemePrefix(content, contentLimit))
            + QLatin1Char('\n');
    prompt += QStringLiteral("\nThe most important projects (name — note — impact):\n")
        + (portfolioBrief.isEmpty() ? QStringLiteral("(no rated projects yet)") : portfolioBrief)
        + QStringLiteral("\n\nAll project names: ")
        + (projectNames.isEmpty() ? QStringLiteral("(none)") : projectNames.join(QStringLiteral(", ")))
        + QStringLiteral("\nAreas: ")
        + (areaNames.isEmpty() ? QStringLiteral("(none)") : areaNames.join(QStringLiteral(", ")))
        + QStringLiteral(
                  "\n\nReturn ONLY this JSON (English values, no Markdown, no code fences; keep the type values "
                  "exactly as listed):\n{\n"
                  "  \"title\": \"<short title, at most 8 words>\",\n"
                  "  \"text\": \"<the callout as clean sentences, without filler words, meaning unchanged>\",\n"
                  "  \"summary\": \"<1-2 sentences: what it is about>\",\n"
                  "  \"what_for\": \"<for links: how the user could concretely use it; otherwise null>\",\n"
                  "  \"points\": [\"<for links: 3 to 8 statements the page makes, one sentence each, in your own "
                  "words, in the page's language; for a video with a transcript: what is said in it, not the "
                  "description; otherwise an empty list>\"],\n"
                  "  \"type\": \"<idee|problem|frage|auftrag|notiz|link>\",\n"
                  "  \"project\": \"<exact project name from the list, ONLY if the callout clearly belongs to it, "
                  "otherwise null>\",\n"
                  "  \"area\": \"<exact area name, only if clear and no project fits, otherwise null>\",\n"
                  "  \"related\": [\n"
                  "    {\"project\": \"<exact project name>\", \"why\": \"<why it could help this project>\"}\n"
                  "  ]\n}\n"
                  "Write neutrally or address the user as “you”, never “the user”. When in doubt leave project and "
                  "area null — then the user decides. \"related\" only with a real connection, otherwise [].");
    return prompt;
}

Find CalloutEnrichment::appliedTo(Find find, const std::vector<FolderCache>& projects,
                                  const std::vector<CalloutArea>& areas) const
{
    // A text in the answer replaces the one the callout had; an absent one leaves it. `points` is
    // not applied here, as it has no place on the callout itself.
    if (title)
        find.title = title;
    if (summary)
        find.summary = summary;
    if (whatFor)
        find.whatFor = whatFor;
    if (text)
        find.text = text;
    // A type the callout already has wins over the answer. Without one, anything but a text
    // callout becomes a link, whatever type the AI named.
    if (!find.type)
        find.type = find.kind == Find::Kind::Text ? type : std::optional(ZurufType::Link);
    if (related)
        find.related = *related;
    // `Du` blocks placing even when project and area are both empty, so a place the user cleared
    // stays cleared. The type is looked at after it was filled in above, so one from this answer
    // counts too.
    const bool placeable = !find.project && !find.area && find.assignedBy != Find::Assignment::Du
        && find.type != ZurufType::Neu;
    if (placeable && project) {
        // The prompt shows vocabulary words in parentheses after a name.
        const QString name = project->section(QStringLiteral(" ("), 0, 0);
        // The first of several projects with the same name is taken. A name that matches none
        // leaves the callout unplaced, and the area below gets its turn.
        for (const FolderCache& row : projects) {
            if (row.displayName.compare(name, Qt::CaseInsensitive) == 0) {
                find.project = row.path;
                find.assignedBy = Find::Assignment::Ki;
                break;
            }
        }
    }
    if (placeable && !find.project && area) {
        for (const CalloutArea& known : areas) {
            if (known.name.compare(area->trimmed(), Qt::CaseInsensitive) == 0) {
                find.area = known.id;
                find.assignedBy = Find::Assignment::Ki;
                break;
            }
        }
    }
    // Any other status stays, so an answer that arrives after the callout was archived does not
    // open it again.
    if (find.status == Find::Status::New)
        find.status = Find::Status::Reviewed;
    return find;
}

} // namespace tavrin
