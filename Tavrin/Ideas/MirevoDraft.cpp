/*
 * Turns an AI's JSON into a draft, checks the draft against length limits and builds the service's
 * create and update arguments from it. fromJson reads leniently and does not enforce lengths, so
 * issues has to be asked before anything is sent; toolArguments does not call it. Tags are the
 * exception: they are cut to the rules without a message, both on reading and again on sending.
 * The pitch's limits come from the MirevoPitch table, so its rows follow that table without a
 * change here.
 */
#include "Tavrin/Ideas/MirevoDraft.h"

#include "common/Text.h"

#include <QJsonArray>

namespace tavrin {

namespace {

// A missing key or a value that is no string gives an empty string, because toString() falls back
// to one.
QString textAt(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().trimmed();
}

// All or nothing: one element that is no string empties the whole list, so ["qt", 3] gives no tags
// instead of just "qt".
QStringList stringsAt(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return {};
    QStringList strings;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return {};
        strings << element.toString();
    }
    return strings;
}

// The message of one limit row; empty when the text keeps to it.
QString limitIssue(const QString& label, const QString& text, int minimum, int maximum)
{
    // Counts what a reader sees as characters, not UTF-16 units, so an emoji built from several
    // code points counts once. Outer spaces do not help to reach a minimum: "Abc  " counts 3 and
    // fails the title's 5. With a minimum of 0 an empty text passes.
    const qsizetype count = text::graphemeCount(text.trimmed());
    if (count < minimum)
        return label + QStringLiteral(" needs at least %1 characters.").arg(minimum);
    if (count > maximum) {
        const qsizetype excess = count - maximum;
        return label
            + QStringLiteral(" is %1 %2 too long.")
                  .arg(excess)
                  .arg(excess == 1 ? QStringLiteral("character") : QStringLiteral("characters"));
    }
    return {};
}

} // namespace

const QStringList& MirevoDraft::stages()
{
    static const QStringList all{QStringLiteral("idea"), QStringLiteral("research"), QStringLiteral("prototype"),
                                 QStringLiteral("pilot"), QStringLiteral("live")};
    return all;
}

QString MirevoDraft::languageName(Language language)
{
    return language == Language::german ? QStringLiteral("German") : QStringLiteral("English");
}

// The request is not read from the JSON and stays at its default, so a caller that replaces a
// draft with a new answer has to carry the request over itself.
std::optional<MirevoDraft> MirevoDraft::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    MirevoDraft draft;
    draft.title = textAt(object, "title");
    draft.summary = textAt(object, "summary");
    draft.problem = textAt(object, "problem");
    draft.targetUser = textAt(object, "target_user");
    draft.solution = textAt(object, "proposed_solution");
    draft.value = textAt(object, "value_proposition");
    draft.imagePrompt = textAt(object, "image_prompt");
    draft.imageAlt = textAt(object, "image_alt");
    const QString stage = textAt(object, "stage").toLower();
    // The stage is matched in lower case, so "Pilot" becomes "pilot"; an unknown or missing one
    // falls back to "prototype", which keeps the stage within stages().
    draft.stage = stages().contains(stage) ? stage : QStringLiteral("prototype");
    draft.tags = cleanTags(stringsAt(object, "tags"));
    draft.pitch = MirevoPitch::fromJson(object.value(QLatin1String("pitch")));
    return draft;
}

// Writes the keys fromJson reads. The request is left out, and the tags go out as they stand,
// without cleanTags.
QJsonObject MirevoDraft::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("summary"), summary);
    object.insert(QStringLiteral("problem"), problem);
    object.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    object.insert(QStringLiteral("stage"), stage);
    object.insert(QStringLiteral("pitch"), pitch.toJson());
    object.insert(QStringLiteral("target_user"), targetUser);
    object.insert(QStringLiteral("proposed_solution"), solution);
    object.insert(QStringLiteral("value_proposition"), value);
    object.insert(QStringLiteral("image_prompt"), imagePrompt);
    object.insert(QStringLiteral("image_alt"), imageAlt);
    return object;
}

QStringList MirevoDraft::issues() const
{
    struct Row {
        QString label;
        // A reference into this draft or its pitch and request, not a copy; the rows are therefore
        // only good within this call.
        const QString& text;
        int minimum;
        int maximum;
    };
    std::vector<Row> rows{
        {QStringLiteral("Title"), title, 5, 200},
        {QStringLiteral("Summary"), summary, 20, 1500},
        {QStringLiteral("Problem"), problem, 0, 2000},
        {QStringLiteral("Target Users"), targetUser, 0, 2000},
        {QStringLiteral("Solution"), solution, 0, 2000},
        {QStringLiteral("Why It Matters"), value, 0, 2000},
        {QStringLiteral("Picture Description"), imageAlt, 0, 300},
    };
    for (const MirevoPitch::Field& field : MirevoPitch::fields())
        rows.push_back({QStringLiteral("Pitch ") + QLatin1String(field.label), pitch.*field.member, 0, field.limit});
    // An untouched request is optional and adds no rows. Once it has content its minimums apply as
    // well: a role of 1 character or a task of 9 is reported.
    if (!request.isEmpty()) {
        rows.push_back({QStringLiteral("Who You Are Looking For"), request.role, 2, 80});
        rows.push_back({QStringLiteral("What They Should Do"), request.task, 10, 1500});
        rows.push_back({QStringLiteral("Time Needed"), request.commitment, 0, 500});
        rows.push_back({QStringLiteral("What They Get"), request.compensation, 0, 500});
        rows.push_back({QStringLiteral("Skills"), request.skills, 0, 500});
        rows.push_back({QStringLiteral("Place and Language"), request.location, 0, 300});
    }
    QStringList found;
    for (const Row& row : rows) {
        const QString issue = limitIssue(row.label, row.text, row.minimum, row.maximum);
        if (!issue.isEmpty())
            found << issue;
    }
    return found;
}

// Tags that are too long are dropped, not shortened, and do not use up one of the five places.
// Duplicates are kept: " Qt ", "", "qt" gives "qt", "qt".
QStringList MirevoDraft::cleanTags(const QStringList& tags)
{
    QStringList clean;
    for (const QString& tag : tags) {
        const QString tidy = tag.trimmed().toLower();
        if (tidy.isEmpty() || text::graphemeCount(tidy) > 50)
            continue;
        clean << tidy;
        if (clean.size() == 5)
            break;
    }
    return clean;
}

// The pitch and the picture's two texts are not among these arguments.
QJsonObject MirevoDraft::toolArguments(const QString& link, bool hasPicture, bool forUpdate, bool sendRequest,
                                       bool removeEmptyRequest) const
{
    // Decides both the "request" argument and its entry in the public list, so the list never
    // names a request that is not sent along.
    const bool requestWanted = sendRequest && !request.isEmpty();
    QJsonObject arguments;
    arguments.insert(QStringLiteral("title"), title);
    arguments.insert(QStringLiteral("summary"), summary);
    arguments.insert(QStringLiteral("problem"), problem);
    arguments.insert(QStringLiteral("target_user"), targetUser);
    arguments.insert(QStringLiteral("proposed_solution"), solution);
    arguments.insert(QStringLiteral("value_proposition"), value);
    arguments.insert(QStringLiteral("tags"), QJsonArray::fromStringList(cleanTags(tags)));
    // The two earliest stages count as an idea, the other stages as a product: "research" gives
    // "own_idea", "pilot" gives "own_product".
    const bool ownIdea = stage == QLatin1String("idea") || stage == QLatin1String("research");
    arguments.insert(QStringLiteral("relationship"),
                     ownIdea ? QStringLiteral("own_idea") : QStringLiteral("own_product"));
    arguments.insert(QStringLiteral("stage"), stage);
    arguments.insert(QStringLiteral("public"),
                     QJsonArray::fromStringList(publicFields(!link.isEmpty(), hasPicture, requestWanted)));
    // An update sends the address even when it is empty, while a create leaves an empty one out.
    if (forUpdate || !link.isEmpty())
        arguments.insert(QStringLiteral("url"), link);
    // Three outcomes: an object with the request, an explicit null, or no key at all. Null needs
    // an update, removeEmptyRequest and an empty request. A filled request with sendRequest off
    // adds no key, so it is never turned into a removal.
    if (requestWanted) {
        QJsonObject wanted;
        for (const auto& [key, text] : request.asDictionary())
            wanted.insert(key, text);
        arguments.insert(QStringLiteral("request"), wanted);
    } else if (forUpdate && removeEmptyRequest && request.isEmpty()) {
        arguments.insert(QStringLiteral("request"), QJsonValue::Null);
    }
    return arguments;
}

// The four profile texts are always listed, even when empty. The link is called "source_url" here
// although its argument is "url", so the two names must not be merged.
QStringList MirevoDraft::publicFields(bool hasLink, bool hasPicture, bool hasRequest)
{
    QStringList fields{QStringLiteral("problem"), QStringLiteral("target_user"), QStringLiteral("proposed_solution"),
                       QStringLiteral("value_proposition")};
    if (hasLink)
        fields << QStringLiteral("source_url");
    if (hasPicture)
        fields << QStringLiteral("cover_url") << QStringLiteral("cover_alt");
    if (hasRequest)
        fields << QStringLiteral("request");
    return fields;
}

} // namespace tavrin
