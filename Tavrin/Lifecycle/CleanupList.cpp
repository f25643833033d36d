/*
 * Keeps the open traces per project folder together with the ids already dealt with, and moves
 * both to and from a JSON file. add() and resolve() change only the list in memory; the caller has
 * to call save(). load() collects a reason for everything it drops and sets a flag from that,
 * which the caller hands back to save() so that the old file is kept aside.
 */
#include "Tavrin/Lifecycle/CleanupList.h"

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/JsonCodecs.h"
#include "common/Locations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace tavrin {

namespace {

void removeTraces(std::vector<CloudTrace>& traces, const QStringList& ids)
{
    std::erase_if(traces, [&](const CloudTrace& trace) { return ids.contains(trace.id()); });
}

// A missing or null "resolved" is normal and leaves no note. One that does not decode is noted in
// `dropped`, which makes load() mark the file as unreadable.
std::optional<QMap<QString, QStringList>> resolvedOf(const QJsonObject& root, QStringList& dropped)
{
    const QJsonValue value = root.value(u"resolved");
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    try {
        return json::codec::MapOf<json::codec::TextList>{}.read(value, QStringLiteral("resolved"));
    } catch (const json::DecodeError& error) {
        dropped << QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

} // namespace

QString CleanupList::defaultPath()
{
    // The folder is created before the path is handed out, so that a first save has somewhere to
    // write.
    locations::ensureDir(locations::supportDir());
    return locations::supportDir() + QStringLiteral("/cleanup.json");
}

void CleanupList::add(CleanupEntry entry)
{
    // With id a resolved for the folder, a new entry holding a and b is stored with b alone; one
    // holding only a removes the old entry and adds nothing. This must run before the entry is
    // moved into the list.
    if (resolved)
        removeTraces(entry.traces, resolved->value(entry.projectPath));
    std::erase_if(entries, [&](const CleanupEntry& old) { return old.projectPath == entry.projectPath; });
    if (!entry.traces.empty())
        entries.insert(entries.begin(), std::move(entry));
}

void CleanupList::resolve(const QString& projectPath, const QString& traceId)
{
    const auto entry = std::ranges::find(entries, projectPath, &CleanupEntry::projectPath);
    if (entry == entries.end())
        return;
    // The map comes into being with the first resolved trace; until then the file gets no
    // "resolved" key. The id is noted even if the entry holds no trace with it.
    if (!resolved)
        resolved.emplace();
    (*resolved)[projectPath].append(traceId);
    removeTraces(entry->traces, {traceId});
    if (entry->traces.empty())
        entries.erase(entry);
}

int CleanupList::openCount() const
{
    int count = 0;
    for (const CleanupEntry& entry : entries)
        count += int(entry.traces.size());
    return count;
}

QByteArray CleanupList::fileBytes() const
{
    QJsonArray written;
    for (const CleanupEntry& entry : entries)
        written.append(entry.toJson());
    QJsonObject root{{QStringLiteral("entries"), written}};
    if (resolved)
        root.insert(u"resolved", json::codec::MapOf<json::codec::TextList>{}.write(*resolved));
    return json::prettySorted(root);
}

CleanupList::Loaded CleanupList::load(const QString& path)
{
    Loaded loaded;
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return loaded;
    QJsonObject root;
    try {
        root = json::parseObject(*bytes);
    } catch (const json::DecodeError& error) {
        loaded.unreadable = true;
        loaded.dropped << QString::fromUtf8(error.what());
        return loaded;
    }
    // A value that is no array reads as an empty one, so the loop is skipped and the note below
    // records why.
    const QJsonArray entries = root.value(u"entries").toArray();
    if (!root.value(u"entries").isArray())
        loaded.dropped << QStringLiteral("no list of entries");
    // Each entry has its own try, so a broken one costs only itself. If the second of three fails,
    // two are kept in file order, the note begins "entry 1:", and the file counts as unreadable.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        try {
            CleanupEntry entry = CleanupEntry::fromJsonKeeping(entries.at(i),
                                                               [&](const QString& error) { loaded.dropped << error; });
            // Entries without traces stay out, as they do in add() and resolve().
            if (!entry.traces.empty())
                loaded.list.entries.push_back(std::move(entry));
        } catch (const json::DecodeError& error) {
            loaded.dropped << QStringLiteral("entry %1: %2").arg(i).arg(QString::fromUtf8(error.what()));
        }
    }
    loaded.list.resolved = resolvedOf(root, loaded.dropped);
    loaded.unreadable = !loaded.dropped.isEmpty();
    return loaded;
}

Result<void> CleanupList::save(const QString& path, bool keepUnreadable) const
{
    // With no file at the path there is nothing to keep aside, and the plain atomic write below is
    // enough.
    if (keepUnreadable && QFile::exists(path)) {
        try {
            const Result<QString> kept = files::replaceUnreadable(path, fileBytes());
            return kept.ok() ? Result<void>::success() : Result<void>::failure(kept.error());
        } catch (const std::exception& error) { // no copy could be kept: nothing is written
            return Result<void>::failure(QString::fromUtf8(error.what()));
        }
    }
    return files::writeAtomically(path, fileBytes());
}

} // namespace tavrin
