/*
 * Keeps the crash records as one stored value and rewrites the whole list on each change. add()
 * and remove() hold the mutex across read, change and write, so neither loses the other's work.
 * peekAll() and count() take it too, because read() may itself write when it finds damage. What
 * getData() and setData() throw as std::exception ends in a warning here.
 */
#include "QuillonKit/Crash/CrashCache.h"

#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Storage/StorageAside.h"
#include "common/Dates.h"

#include <QJsonArray>
#include <QUuid>

namespace tavrin::quillon {

CrashCache::CrashCache(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock)
    : m_storage(std::move(storage)), m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

QString CrashCache::storageKey()
{
    return QStringLiteral("crash_cache");
}

std::vector<CachedCrash> CrashCache::decodeList(const QByteArray& bytes, bool* damaged)
{
    const QJsonValue value = json::parseValue(bytes);
    if (!value.isArray())
        throw json::DecodeError(QStringLiteral("the crash cache is no list"));
    std::vector<CachedCrash> crashes;
    bool skipped = false;
    for (const QJsonValue& element : value.toArray()) {
        // Each element has its own try: of three records with a bad second one, two are returned
        // and `skipped` is true.
        try {
            crashes.push_back(CachedCrash::fromJson(element));
        } catch (const json::DecodeError&) {
            skipped = true;
        }
    }
    if (damaged)
        *damaged = skipped;
    return crashes;
}

// The caller must hold m_mutex: this may write, and it does not lock by itself.
std::vector<CachedCrash> CrashCache::read()
{
    std::optional<QByteArray> bytes;
    try {
        bytes = m_storage->getData(storageKey());
    } catch (const std::exception& error) {
        qCWarning(lcKitState).noquote() << "The crash cache cannot be read:" << error.what();
        return {};
    }
    if (!bytes)
        return {};
    bool damaged = false;
    std::vector<CachedCrash> crashes;
    try {
        crashes = decodeList(*bytes, &damaged);
    } catch (const json::DecodeError& error) {
        qCWarning(lcKitState).noquote() << "The crash cache cannot be read:" << error.what();
        // Bytes that are no list leave `crashes` empty, so the repair below stores an empty list
        // once the copy is kept.
        damaged = true;
    }
    // Once a copy is kept, the readable rest replaces the damaged list (never before).
    if (damaged && keepAside(*m_storage, storageKey(), *bytes, m_clock()))
        write(crashes);
    // Without a kept copy the stored bytes stay untouched, and the next read tries the repair
    // again.
    return crashes;
}

// The caller must hold m_mutex here as well.
void CrashCache::write(const std::vector<CachedCrash>& crashes)
{
    QJsonArray list;
    for (const CachedCrash& crash : crashes)
        list.append(crash.toJson());
    try {
        m_storage->setData(json::compact(list), storageKey());
    } catch (const std::exception& error) {
        qCWarning(lcKitState).noquote() << "The crash cache cannot be written:" << error.what();
    }
}

void CrashCache::add(const QString& summary, const QString& details)
{
    std::lock_guard lock(m_mutex);
    std::vector<CachedCrash> crashes = read();
    crashes.push_back(
        {QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(), summary, details, dates::toIso8601(m_clock())});
    write(crashes);
}

std::vector<CachedCrash> CrashCache::peekAll()
{
    std::lock_guard lock(m_mutex);
    return read();
}

void CrashCache::remove(const QString& id)
{
    std::lock_guard lock(m_mutex);
    std::vector<CachedCrash> crashes = read();
    // An unknown id removes nothing; the list is then written back with the same records.
    std::erase_if(crashes, [&](const CachedCrash& crash) { return crash.id == id; });
    write(crashes);
}

qsizetype CrashCache::count()
{
    std::lock_guard lock(m_mutex);
    return qsizetype(read().size());
}

} // namespace tavrin::quillon
