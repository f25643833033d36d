/*
 * Decides permission requests and extracts ids and progress lines from agent messages. A
 * permission passes two stages: the policy judges the tool call's kind and locations, then the
 * first offered option that does not look like a rejection is selected; failing either stage gives
 * the rejected outcome. Missing or mistyped JSON fields turn into empty values instead of errors,
 * so each function has to treat empty input deliberately. No state is kept between calls.
 */
#include "Tavrin/AI/ACPMessages.h"

#include "Tavrin/AI/ACPFence.h"
#include "Tavrin/AI/AILog.h"
#include "common/BeneathRoot.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/Text.h"

#include <QJsonArray>

namespace tavrin::ACPMessages {

namespace {

constexpr qsizetype progressChunkLength = 80;

// Any JSON value as compact text, for error and log messages.
QString render(const QJsonValue& value)
{
    return QString::fromUtf8(json::compact(value));
}

// Strings come without JSON quotes, and null or undefined give empty text, so that absent fields
// add no words to the text searched for rejections.
QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : (value.isUndefined() || value.isNull() ? QString() : render(value));
}

// The last `count` grapheme clusters of `text`.
QString graphemeSuffix(const QString& text, qsizetype count)
{
    const qsizetype total = text::graphemeCount(text);
    if (total <= count)
        return text;
    // The prefix is measured in clusters but cut by its length in UTF-16 units: of 200 clusters
    // with a count of 80, the first 120 are dropped, and no emoji or accented letter is split.
    return text.mid(text::graphemePrefix(text, total - count).size());
}

// Searches name, kind and id together, because the refusal may show in just one of them. A match
// only skips the option, so a mistaken one can lead to a rejection but never to an approval.
bool looksLikeRejection(const QJsonObject& option)
{
    const QString text = (textOf(option.value(QLatin1String("name"))) + QLatin1Char(' ')
                          + textOf(option.value(QLatin1String("kind"))) + QLatin1Char(' ')
                          + textOf(option.value(QLatin1String("optionId"))))
                             .toLower();
    return text.contains(QLatin1String("reject")) || text.contains(QLatin1String("deny"))
        || text.contains(QLatin1String("ablehn"));
}

// The tool-call kinds that only look: granted without a write root.
bool isReadKind(const QString& kind)
{
    return kind == QLatin1String("read") || kind == QLatin1String("search") || kind == QLatin1String("think");
}

bool isChangeKind(const QString& kind)
{
    return kind == QLatin1String("edit") || kind == QLatin1String("delete") || kind == QLatin1String("move");
}

bool locationsUnder(const QJsonObject& toolCall, const QString& root)
{
    const QJsonArray locations = toolCall.value(QLatin1String("locations")).toArray();
    // A change that names no place cannot be checked against the root, so it counts as outside.
    // Reads without locations are granted by the caller before it gets here.
    if (locations.isEmpty())
        return false;
    for (const QJsonValue& location : locations) {
        const QJsonValue path = location.toObject().value(QLatin1String("path"));
        // One location outside the root, or one without a path string, refuses the whole call,
        // since permission is given for the call and not per file.
        if (!path.isString() || !isUnder(path.toString(), root))
            return false;
    }
    return true;
}

// Reads are granted inside the session's folder, and where they name no place; edits, deletions
// and moves only inside the write root; command runs only when a write root is set. Anything
// else (fetches, unknown kinds) is refused.
bool policyAllows(const QJsonObject& params, const std::optional<QString>& writeRoot,
                  const std::optional<QString>& readRoot)
{
    const QJsonObject toolCall = params.value(QLatin1String("toolCall")).toObject();
    const QString kind = toolCall.value(QLatin1String("kind")).toString();
    if (isReadKind(kind))
        return toolCall.value(QLatin1String("locations")).toArray().isEmpty()
            || (readRoot && locationsUnder(toolCall, *readRoot));
    // Reads are already decided above, so without a write root everything else ends here; below
    // this line the root may be dereferenced.
    if (!writeRoot)
        return false;
    if (isChangeKind(kind))
        return locationsUnder(toolCall, *writeRoot);
    return kind == QLatin1String("execute");
}

QJsonObject rejectedOutcome()
{
    qCDebug(lcAi).noquote() << QStringLiteral("ACP permission: rejected");
    return {{QStringLiteral("outcome"), QJsonObject{{QStringLiteral("outcome"), QStringLiteral("rejected")}}}};
}

} // namespace

QJsonObject permissionAnswer(const QJsonObject& params, const std::optional<QString>& writeRoot,
                             const std::optional<QString>& readRoot)
{
    if (!policyAllows(params, writeRoot, readRoot))
        return rejectedOutcome();
    // The agent's order decides: the first option that is no rejection is taken, even if a later
    // one grants less or more.
    for (const QJsonValue& value : params.value(QLatin1String("options")).toArray()) {
        const QJsonObject option = value.toObject();
        if (looksLikeRejection(option))
            continue;
        const QJsonValue optionId = option.value(QLatin1String("optionId"));
        // An answer must name the chosen option by its id, so an option without one ends in a
        // rejection and later options are not tried.
        if (optionId.isUndefined() || optionId.isNull())
            return rejectedOutcome();
        const QJsonValue name = option.value(QLatin1String("name"));
        qCDebug(lcAi).noquote() << QStringLiteral("ACP permission: approve ")
                + textOf(name.isUndefined() ? optionId : name);
        return {{QStringLiteral("outcome"),
                 QJsonObject{{QStringLiteral("outcome"), QStringLiteral("selected")},
                             {QStringLiteral("optionId"), optionId}}}};
    }
    return rejectedOutcome();
}

bool isUnder(const QString& path, const QString& root)
{
    // Both sides are expanded, so that "~/p/a" is recognised below a root written either as "~/p"
    // or in full.
    return beneath::holds(ACPFence::expanded(root), ACPFence::expanded(path));
}

std::optional<qint64> requestId(const QJsonValue& id)
{
    // A numeric string such as "5" is not accepted, as the client's own ids are numbers.
    if (!id.isDouble())
        return std::nullopt;
    // Converting a double outside qint64's range is undefined, so the range is checked first:
    // [-2^63, 2^63), both bounds exact in a double.
    constexpr double bound = 9223372036854775808.0;
    const double rawId = id.toDouble();
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(rawId >= -bound && rawId < bound))
        return std::nullopt;
    const auto whole = static_cast<qint64>(rawId);
    // Converting back reveals a lost fraction: 7.0 gives 7 and passes, 7.5 also gives 7 but
    // differs from it and is refused.
    if (static_cast<double>(whole) != rawId)
        return std::nullopt;
    return whole;
}

std::optional<QString> progressLine(const QJsonObject& message)
{
    if (message.value(QLatin1String("method")).toString() != QLatin1String("session/update"))
        return std::nullopt;
    const QJsonValue updateValue = message.value(QLatin1String("params")).toObject().value(QLatin1String("update"));
    const QJsonObject update = updateValue.toObject();
    const QJsonValue kindValue = update.value(QLatin1String("sessionUpdate"));
    if (!updateValue.isObject() || !kindValue.isString())
        return std::nullopt;
    const QString kind = kindValue.toString();
    if (kind == QLatin1String("agent_message_chunk")) {
        const QString chunk =
            update.value(QLatin1String("content")).toObject().value(QLatin1String("text")).toString().trimmed();
        // Chunks of nothing but white space are common in streamed text and would otherwise blank
        // the progress line.
        if (chunk.isEmpty())
            return std::nullopt;
        // The end of the chunk is kept because it is the newest text.
        return graphemeSuffix(chunk, progressChunkLength);
    }
    if (kind == QLatin1String("tool_call") || kind == QLatin1String("tool_call_update")) {
        const QJsonValue title = update.value(QLatin1String("title"));
        // Without a title the update's kind stands in, as in "Werkzeug: tool_call_update".
        return QStringLiteral("Werkzeug: ") + (title.isString() ? title.toString() : kind);
    }
    if (kind == QLatin1String("plan"))
        return QStringLiteral("Plant…");
    return std::nullopt;
}

} // namespace tavrin::ACPMessages
