/*
 * Keeps this computer's part in the shared record store and reads the parts of the others. The id
 * from macID() is its registry entry and also names its project list. publish() makes the zone,
 * saves the list and then registers, with RunFlags carrying what is already done from call to
 * call. otherMacs() walks the registry and fetches a list for each other id. Publishing lets store
 * errors through, while otherMacs() turns them into a shorter or empty result. The id and the
 * deferred callouts live in two local files.
 */
#include "Tavrin/Phone/MacRegistry.h"

#include "Tavrin/Phone/RecordStoreError.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavrin::ZurufCloudSync {

namespace {

using Code = RecordStoreError::Code;

constexpr int registrySaves = 3;
// In seconds, so one day.
constexpr qint64 deferredLifetime = 86400;

QString projectListName(const QString& id)
{
    // publish() writes and otherMacs() reads under this name, so both must build it here.
    return QStringLiteral("mac-") + id;
}

StoredRecord freshRegistry()
{
    StoredRecord record;
    record.name = registryName;
    // The registry has the same record type as the project lists; its name sets it apart.
    record.recordType = projectListType;
    return record;
}

} // namespace

QString macIdPath()
{
    return locations::supportFile(QStringLiteral("mac-id"), QString());
}

QString deferredPath()
{
    return locations::supportFile(QStringLiteral("zuruf-deferred"), QStringLiteral(".json"));
}

QString macID(const QString& path)
{
    if (const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse)) {
        // Trimmed so that a line break at the end does not get into the id and the record name
        // built from it. A file of blanks counts as having no id.
        const QString id = QString::fromUtf8(*bytes).trimmed();
        if (!id.isEmpty())
            return id;
    }
    const QString id = uuids::toText(QUuid::createUuid());
    (void)files::writeAtomically(path, id.toUtf8());
    return id;
}

QString hostName(const QString& machineName)
{
    return machineName.isEmpty() ? QStringLiteral("Mac") : machineName;
}

void registerMac(RecordStore& store, RunFlags& flags, const QString& id, const QString& host, std::stop_token stop)
{
    // Once this is set, the registry is not fetched again with the same flags, even if `host` has
    // changed since.
    if (flags.registered)
        return;
    // Each round fetches, changes and saves on condition that the record is still as fetched. If
    // another computer saved in between, the next round starts from its version. After three such
    // conflicts the function returns normally with `registered` still false, so a later call tries
    // again.
    for (int save = 1; save <= registrySaves; ++save) {
        StoredRecord record;
        RecordStore::SaveCondition condition = RecordStore::SaveCondition::unchanged;
        try {
            record = store.fetch(registryName, stop);
        } catch (const RecordStoreError& error) {
            if (error.code() != Code::unknownItem)
                throw;
            // No registry yet: an empty one is saved under the condition that there is still none,
            // so one made in the meantime counts as a conflict and is not replaced.
            record = freshRegistry();
            condition = RecordStore::SaveCondition::absent;
        }
        // In the registry "paths" holds the computers' ids, and names[i] belongs to paths[i]; in a
        // project list the same field holds folders.
        QStringList ids = record.strings(QStringLiteral("paths")).value_or(QStringList());
        QStringList names = record.strings(QStringLiteral("names")).value_or(QStringList());
        // A registry written unevenly elsewhere gets names for every id; no entry is lost.
        while (names.size() < ids.size())
            names.append(QStringLiteral("Mac"));
        const qsizetype at = ids.indexOf(id);
        if (at < 0) {
            ids.append(id);
            // Inserted at the id's index, not appended, because there may be more names than ids:
            // with ids [A] and names [x, y], a new id B gets index 1 and names becomes [x, host,
            // y].
            names.insert(ids.size() - 1, host);
        } else if (names.at(at) == host) {
            flags.registered = true;
            return;
        } else {
            names[at] = host;
        }
        record.setStrings(QStringLiteral("paths"), ids);
        record.setStrings(QStringLiteral("names"), names);
        try {
            store.save(record, condition, stop);
            flags.registered = true;
            return;
        } catch (const RecordStoreError& error) {
            if (error.code() != Code::serverRecordChanged)
                throw;
        }
    }
}

void publish(RecordStore& store, RunFlags& flags, const QString& id, const QString& host,
             const std::vector<std::pair<QString, QString>>& projects, const QString& para, std::stop_token stop)
{
    if (!flags.zoneSaved) {
        store.ensureZone(stop);
        // Set after the call, so if ensureZone throws, the next publish tries again.
        flags.zoneSaved = true;
    }
    StoredRecord list;
    list.name = projectListName(id);
    list.recordType = projectListType;
    QStringList names;
    QStringList paths;
    for (const auto& [name, path] : projects) {
        names.append(name);
        paths.append(path);
    }
    list.setStrings(QStringLiteral("names"), names);
    list.setStrings(QStringLiteral("paths"), paths);
    list.setString(QStringLiteral("para"), para);
    // Saved without comparing, as the record name carries this computer's own id. It comes before
    // registering, so a new registry entry already has its list.
    store.save(list, RecordStore::SaveCondition::always, stop);
    registerMac(store, flags, id, host, stop);
}

QList<OtherMac> otherMacs(RecordStore& store, const QString& id, std::stop_token stop)
{
    try {
        const StoredRecord registry = store.fetch(registryName, stop);
        const std::optional<QStringList> ids = registry.strings(QStringLiteral("paths"));
        const std::optional<QStringList> names = registry.strings(QStringLiteral("names"));
        if (!ids || !names)
            return {};
        QList<OtherMac> others;
        // Stops at the shorter of the two lists, so no index runs past the end.
        for (qsizetype i = 0; i < std::min(ids->size(), names->size()); ++i) {
            if (ids->at(i) == id)
                continue;
            StoredRecord list;
            try {
                list = store.fetch(projectListName(ids->at(i)), stop);
            } catch (const RecordStoreError& error) {
                // These codes cost just the one computer. Any other goes on to the outer catch,
                // which also drops what was collected: a failure at the third list returns none,
                // not two.
                const Code code = error.code();
                if (code == Code::unknownItem || code == Code::other || code == Code::tooLarge
                    || code == Code::unreadable)
                    continue; // registered, never published, or its list does not read
                throw;
            }
            const QStringList paths = list.strings(QStringLiteral("paths")).value_or(QStringList());
            // A list without paths still counts, with an empty set; one without a modification
            // time is dated to the start of 1970.
            others.append({ids->at(i), names->at(i),
                           list.modifiedAt.value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)),
                           QSet<QString>(paths.begin(), paths.end())});
        }
        return others;
    } catch (const RecordStoreError&) {
        return {};
    }
}

void saveDeferred(const QString& path, const QHash<QUuid, QDateTime>& deferred, const QDateTime& now)
{
    QJsonArray pairs;
    for (auto it = deferred.begin(); it != deferred.end(); ++it) {
        // An entry 86400 seconds old is left out, one of 86399 is written. A time after `now`
        // gives a negative age and stays.
        if (it.value().secsTo(now) >= deferredLifetime)
            continue;
        pairs.append(uuids::toText(it.key()));
        pairs.append(dates::toUnixSeconds(it.value()));
    }
    (void)files::writeAtomically(path, QJsonDocument(pairs).toJson(QJsonDocument::Compact));
}

QHash<QUuid, QDateTime> loadDeferred(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return {};
    const QJsonArray pairs = QJsonDocument::fromJson(*bytes).array();
    QHash<QUuid, QDateTime> deferred;
    // The array is flat, an id and then its time. With five elements two pairs are read and the
    // last is ignored. Age is not checked here, just on saving.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const std::optional<QUuid> id = uuids::fromText(pairs.at(i).toString());
        if (!id || !pairs.at(i + 1).isDouble())
            return {}; // an unreadable file is an empty map
        deferred.insert(*id, dates::fromUnixSeconds(pairs.at(i + 1).toDouble()));
    }
    return deferred;
}

} // namespace tavrin::ZurufCloudSync
