/*
 * Converts the snapshot and its parts to and from JSON, and keeps the result in a cache file. Each
 * record's fromJson and toJson use the same keys and must change together; Snapshot's pair calls
 * those of the parts. On top of them, encode and load turn a snapshot into file bytes and back.
 * The two writers, write and storeZoneState, replace the file under one shared lock, and
 * storeZoneState also reads it again under that lock so that it changes one zone without losing a
 * newer scan. Decoding errors end in load as an absent snapshot, while write errors come back as
 * failed Results.
 */
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include "common/AtomicFile.h"
#include "common/FileLock.h"
#include "common/GuardedWriteError.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "portfolio-library/DefaultDomain.h"
#include "portfolio-library/InternetDate.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin::Cloudflare {

namespace {

// The form must be the one the date was written with: a number of seconds in one case, a text in
// the other. The key is passed along only to name the field in the error.
QDateTime decodeDate(const QJsonValue& value, const QString& key, DateForm form)
{
    if (form == DateForm::ReferenceSeconds)
        return dates::fromReferenceSeconds(json::decode<double>(value, key));
    const QString text = json::decode<QString>(value, key);
    if (auto date = internetDate::parse(text))
        return *date;
    throw json::DecodeError(QStringLiteral("%1: not an internet date-time: %2").arg(key, text));
}

// Counterpart of decodeDate: gives a JSON number for reference seconds and a string for an
// internet date-time.
QJsonValue encodeDate(const QDateTime& date, DateForm form)
{
    if (form == DateForm::ReferenceSeconds)
        return dates::toReferenceSeconds(date);
    return dates::toIso8601(date);
}

// Reads a JSON object as a map, turning every member's value with `element`. A single bad member
// fails the whole map. T has to be named at the call, because it cannot be deduced from a lambda
// passed as std::function.
template <typename T>
std::map<QString, T> decodeMap(const QJsonObject& object, const QString& key,
                               const std::function<T(const QJsonValue&)>& element)
{
    std::map<QString, T> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        try {
            map.emplace(it.key(), element(it.value()));
        } catch (const json::DecodeError& error) {
            // Puts the path in front of the inner message, so an error deep in one zone's state
            // starts with "states.", the zone id and a dot. One arg call fills all three places,
            // so a "%" in a key or message is not taken for a placeholder.
            throw json::DecodeError(QStringLiteral("%1.%2.%3").arg(key, it.key(), QString::fromUtf8(error.what())));
        }
    }
    return map;
}

} // namespace

// The values are given by position, so their order must follow the struct's fields. Action and
// source are both texts: swapped, they would still compile. The same holds for the other records
// below.
Action Action::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<QString>(QStringLiteral("action")), r.required<QString>(QStringLiteral("source")),
            r.required<qint64>(QStringLiteral("count"))};
}

QJsonObject Action::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("action"), action)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("count"), count)
        .object();
}

double Zone::errorRate() const
{
    // 5 errors in 200 requests give 0.025. The casts matter, since dividing the integers would
    // give 0; the test avoids dividing by zero. An unmeasured zone whose counts are 0 also answers
    // 0.0, so check `measured` to tell the two apart.
    return requests > 0 ? double(serverErrors) / double(requests) : 0.0;
}

// Sums, because the same action appears once per source: "block" with 40 from one source and 2
// from another gives 42. The match is exact, so no other action counts.
qint64 Zone::blocked() const
{
    qint64 sum = 0;
    for (const Action& entry : security)
        if (entry.action == QLatin1String("block"))
            sum += entry.count;
    return sum;
}

// Matches by part of the text, since there are several kinds of challenge: 7 "managed_challenge"
// and 3 "jschallenge" give 10. Any action with "challenge" in its name counts, whatever the
// outcome it stands for.
qint64 Zone::challenged() const
{
    qint64 sum = 0;
    for (const Action& entry : security)
        if (entry.action.contains(QLatin1String("challenge")))
            sum += entry.count;
    return sum;
}

// All fields but `measured` are required, so a zone lacking one makes the whole snapshot
// undecodable and load answers absent.
Zone Zone::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {
        r.required<QString>(QStringLiteral("id")),          r.required<QString>(QStringLiteral("name")),
        r.required<QString>(QStringLiteral("plan")),        r.required<qint64>(QStringLiteral("requests")),
        r.required<qint64>(QStringLiteral("serverErrors")), r.required<std::vector<Action>>(QStringLiteral("security")),
        r.optional<bool>(QStringLiteral("measured"))};
}

QJsonObject Zone::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("plan"), plan)
        .set(QStringLiteral("requests"), requests)
        .set(QStringLiteral("serverErrors"), serverErrors)
        .set(QStringLiteral("security"), security)
        .set(QStringLiteral("measured"), measured)
        .object();
}

// As for a zone: a Worker without requests has the rate 0.0 rather than a division by zero.
double Worker::errorRate() const
{
    return requests > 0 ? double(errors) / double(requests) : 0.0;
}

Worker Worker::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<QString>(QStringLiteral("name")), r.required<qint64>(QStringLiteral("requests")),
            r.required<qint64>(QStringLiteral("errors"))};
}

QJsonObject Worker::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("requests"), requests)
        .set(QStringLiteral("errors"), errors)
        .object();
}

PagesProject PagesProject::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<QString>(QStringLiteral("name")), r.required<std::vector<QString>>(QStringLiteral("domains"))};
}

QJsonObject PagesProject::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("name"), name).set(QStringLiteral("domains"), domains).object();
}

Record Record::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<QString>(QStringLiteral("name")), r.required<QString>(QStringLiteral("type")),
            r.required<QString>(QStringLiteral("content")), r.required<bool>(QStringLiteral("proxied"))};
}

QJsonObject Record::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("type"), type)
        .set(QStringLiteral("content"), content)
        .set(QStringLiteral("proxied"), proxied)
        .object();
}

// The form must match the one given to toJson, as nothing in the JSON object names it. A missing
// expiry is accepted and stays absent; one that is there but does not decode throws.
Registration Registration::fromJson(const QJsonValue& value, DateForm form)
{
    const json::ObjectReader r(value);
    Registration registration{r.required<bool>(QStringLiteral("autoRenew")), std::nullopt};
    if (r.has(QStringLiteral("expires")))
        registration.expires = decodeDate(r.object().value(QStringLiteral("expires")), QStringLiteral("expires"), form);
    return registration;
}

QJsonObject Registration::toJson(DateForm form) const
{
    // The expiry is inserted by hand because its JSON type depends on `form`. Without a date the
    // key is left out.
    QJsonObject object = json::ObjectWriter().set(QStringLiteral("autoRenew"), autoRenew).object();
    if (expires)
        object.insert(QStringLiteral("expires"), encodeDate(*expires, form));
    return object;
}

// The braces fill the first six fields in order; settings, registration and proxied follow one by
// one, the first two because they need their own decoding. `form` reaches only the registration,
// which holds the one date in a zone's state.
ZoneState ZoneState::fromJson(const QJsonValue& value, DateForm form)
{
    const json::ObjectReader r(value);
    ZoneState state{r.optional<bool>(QStringLiteral("scannerRule")),
                    r.optional<qint64>(QStringLiteral("customRules")),
                    r.optional<bool>(QStringLiteral("botFight")),
                    r.optional<QString>(QStringLiteral("securityLevel")),
                    r.required<std::vector<Record>>(QStringLiteral("records")),
                    r.required<std::vector<QString>>(QStringLiteral("problems"))};
    // The element decoder gets an empty key, since decodeMap already puts the setting's name into
    // the error.
    if (const auto settings = r.optional<QJsonObject>(QStringLiteral("settings")))
        state.settings = decodeMap<QString>(*settings, QStringLiteral("settings"),
                                            [](const QJsonValue& v) { return json::decode<QString>(v, {}); });
    if (r.has(QStringLiteral("registration")))
        state.registration = Registration::fromJson(r.object().value(QStringLiteral("registration")), form);
    state.proxied = r.optional<std::vector<Record>>(QStringLiteral("proxied"));
    return state;
}

QJsonObject ZoneState::toJson(DateForm form) const
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("scannerRule"), scannerRule)
        .set(QStringLiteral("customRules"), customRules)
        .set(QStringLiteral("botFight"), botFight)
        .set(QStringLiteral("securityLevel"), securityLevel)
        .set(QStringLiteral("records"), records)
        .set(QStringLiteral("problems"), problems)
        .set(QStringLiteral("proxied"), proxied);
    QJsonObject object = writer.object();
    // Absent settings leave the key out, while an empty map is written as an empty object, so "not
    // read" and "nothing there" stay distinct in the file. The same test guards `states` in
    // Snapshot::toJson.
    if (settings) {
        QJsonObject map;
        for (const auto& [key, setting] : *settings)
            map.insert(key, setting);
        object.insert(QStringLiteral("settings"), map);
    }
    if (registration)
        object.insert(QStringLiteral("registration"), registration->toJson(form));
    return object;
}

// The braces end at tokenSource; states and pages are optional and set afterwards.
// ZoneState::fromJson is called through a lambda so that its default date form applies, the one
// Snapshot::toJson writes.
Snapshot Snapshot::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Snapshot snapshot{decodeDate(r.object().value(QStringLiteral("at")), QStringLiteral("at"), DateForm::InternetDate),
                      r.required<qint64>(QStringLiteral("days")),
                      r.optional<QString>(QStringLiteral("accountId")),
                      r.required<std::vector<Zone>>(QStringLiteral("zones")),
                      r.required<std::vector<Worker>>(QStringLiteral("workers")),
                      r.required<std::vector<QString>>(QStringLiteral("problems")),
                      r.required<QString>(QStringLiteral("tokenSource"))};
    if (const auto states = r.optional<QJsonObject>(QStringLiteral("states")))
        snapshot.states = decodeMap<ZoneState>(*states, QStringLiteral("states"),
                                               [](const QJsonValue& v) { return ZoneState::fromJson(v); });
    snapshot.pages = r.optional<std::vector<PagesProject>>(QStringLiteral("pages"));
    return snapshot;
}

QJsonObject Snapshot::toJson() const
{
    json::ObjectWriter writer;
    // Whole seconds are written, so a fraction in `at` is lost on the way through the file, and a
    // loaded snapshot may then compare unequal to the one that was stored.
    writer.set(QStringLiteral("at"), dates::toIso8601(at))
        .set(QStringLiteral("days"), days)
        .set(QStringLiteral("accountId"), accountId)
        .set(QStringLiteral("zones"), zones)
        .set(QStringLiteral("workers"), workers)
        .set(QStringLiteral("problems"), problems)
        .set(QStringLiteral("tokenSource"), tokenSource)
        .set(QStringLiteral("pages"), pages);
    QJsonObject object = writer.object();
    if (states) {
        QJsonObject map;
        // toJson is called without a form, hence with internet date-times, as Snapshot::fromJson
        // expects. Another form here would make load reject any file that holds an expiry date.
        for (const auto& [zoneId, state] : *states)
            map.insert(zoneId, state.toJson());
        object.insert(QStringLiteral("states"), map);
    }
    return object;
}

// Answers a plain file path, not a URL. The domain goes into the name as it is, so different
// domains have separate cache files, and with them separate locks.
QString cacheURL(const QString& domain)
{
    const QString name = domain == defaultDomain() ? QStringLiteral("cloudflare.json")
                                                   : QStringLiteral("cloudflare-%1.json").arg(domain);
    return locations::supportDir() + QLatin1Char('/') + name;
}

std::optional<QByteArray> encode(const Snapshot& snapshot)
{
    // The one case without a result: a snapshot whose time is invalid is refused before it can
    // replace a readable file.
    if (!snapshot.at.isValid())
        return std::nullopt;
    // Keys come out sorted (QJsonObject keeps them so); slashes only occur inside texts.
    return json::compact(snapshot.toJson()).replace("/", "\\/");
}

// Takes no lock, as storeZoneState calls it while holding that lock. Other readers can do without
// one too: the file is replaced atomically, so they meet either the old content or the new. Only
// DecodeError is turned into an absent result here; another exception would pass through to the
// caller.
std::optional<Snapshot> load(const QString& file)
{
    const auto bytes = files::readAll(file, files::cap::record, files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    try {
        return Snapshot::fromJson(json::parseObject(*bytes));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// A file of its own beside the cache file. The cache file is swapped for a new one at each write,
// so a lock on it would stay with the replaced file and not stop the next writer.
QString cacheLockPath(const QString& file)
{
    return file + QStringLiteral(".lock");
}

namespace {

// The lock on the cache file, its folder made first so that the lock file can be.
FileLock lockCache(const QString& file)
{
    locations::ensureDir(QFileInfo(file).absolutePath());
    // The caller must keep the returned lock in a variable until its write is done. Both callers
    // catch GuardedWriteError and answer with a failure.
    return FileLock(cacheLockPath(file), cacheLockWait);
}

} // namespace

Result<Snapshot> storeZoneState(const QString& file, const QString& zoneId, const ZoneState& state,
                                const Snapshot& fallback)
{
    try {
        // Must come before load: a snapshot read earlier could be replaced by a finished scan
        // during the wait, and writing it back would undo that scan.
        const FileLock lock = lockCache(file);
        std::optional<Snapshot> snapshot = load(file);
        if (!snapshot)
            snapshot = fallback;
        // The check covers the fallback as well, so a state is never stored for a zone its
        // snapshot does not list. Returning here leaves the file unwritten.
        const auto zone = std::find_if(snapshot->zones.begin(), snapshot->zones.end(),
                                       [&](const Zone& each) { return each.id == zoneId; });
        if (zone == snapshot->zones.end())
            return Result<Snapshot>::failure(QStringLiteral("%1 no longer holds the zone %2").arg(file, zoneId));
        // `states` may be absent from the file. It gets an empty map first, because dereferencing
        // an empty optional is undefined behaviour.
        if (!snapshot->states)
            snapshot->states.emplace();
        (*snapshot->states)[zoneId] = state;
        const auto bytes = encode(*snapshot);
        if (!bytes)
            return Result<Snapshot>::failure(QStringLiteral("the snapshot cannot be encoded"));
        if (const auto written = files::writeAtomically(file, *bytes); !written)
            return Result<Snapshot>::failure(written.error());
        // Moved out only after the write succeeded, so the caller receives exactly what was
        // encoded, including anything a newer scan had put into the file.
        return Result<Snapshot>::success(std::move(*snapshot));
    } catch (const GuardedWriteError& error) {
        return Result<Snapshot>::failure(QString::fromStdString(error.what()));
    }
}

Result<void> write(const QString& file, const Snapshot& snapshot)
{
    // Encoded before the lock is taken, which keeps the hold short. A snapshot that cannot be
    // encoded returns without touching the folder or the lock. Unlike storeZoneState this does not
    // read the file first: the whole content is replaced.
    const auto bytes = encode(snapshot);
    if (!bytes)
        return Result<void>::failure(QStringLiteral("the snapshot cannot be encoded"));
    try {
        const FileLock lock = lockCache(file);
        return files::writeAtomically(file, *bytes);
    } catch (const GuardedWriteError& error) {
        return Result<void>::failure(QString::fromStdString(error.what()));
    }
}

} // namespace tavrin::Cloudflare
