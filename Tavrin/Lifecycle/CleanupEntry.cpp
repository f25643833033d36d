/*
 * Reads and writes one clean-up entry as JSON: the plain fields go through a shared table, the
 * traces through a separate step that can drop a broken one.
 */
#include "Tavrin/Lifecycle/CleanupEntry.h"

#include "common/JsonFields.h"
#include "common/JsonLists.h"

#include <QJsonArray>

namespace tavrin {

namespace {

// The traces are read by hand: one that does not decode must not take the entry with it.
constexpr auto cleanupEntryFields = json::fields<CleanupEntry>(
    json::field(u"projectName", &CleanupEntry::projectName), json::field(u"projectPath", &CleanupEntry::projectPath),
    json::field(u"deletedAt", &CleanupEntry::deletedAt, json::codec::internetDate),
    json::field(u"foreign", &CleanupEntry::foreign));

} // namespace

// Uses the lenient reader with a callback that throws, so the first trace reported as broken fails
// the whole entry.
CleanupEntry CleanupEntry::fromJson(const QJsonValue& value)
{
    return fromJsonKeeping(value, [](const QString& error) { throw json::DecodeError(error); });
}

CleanupEntry CleanupEntry::fromJsonKeeping(const QJsonValue& value, const std::function<void(const QString&)>& dropped)
{
    CleanupEntry entry = cleanupEntryFields.read(value);
    const QJsonObject object = value.toObject();
    entry.traces = json::decodeEach<CloudTrace>(
        json::decode<QJsonArray>(object.value(u"traces"), QStringLiteral("traces")),
        [&](qsizetype index, const QJsonValue&, const QString& error) {
            // The message carries the folder and the trace's index, since the caller's log mixes
            // lines from several entries.
            dropped(QStringLiteral("%1, trace %2: %3").arg(entry.projectPath).arg(index).arg(error));
        });
    return entry;
}

QJsonObject CleanupEntry::toJson() const
{
    // The table does not cover the traces. Without the insert below they would be lost on the next
    // save; an empty list is written as an empty array.
    QJsonObject object = cleanupEntryFields.write(*this);
    QJsonArray written;
    for (const CloudTrace& trace : traces)
        written.append(trace.toJson());
    object.insert(u"traces", written);
    return object;
}

} // namespace tavrin
