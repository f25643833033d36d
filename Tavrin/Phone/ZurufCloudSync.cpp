/*
 * Turns records in the store into work for this computer and writes the outcome back. A pass loads
 * the token, lets fetchNew compare it with the store's listing, handles what came out and only
 * then saves the new token, so an interrupted pass sees the same records again. Taking a record
 * goes through claim, which tries once; the later writes go through modify, which retries on a
 * conflict. The functions hold no state of their own: everything lies in the store, the token file
 * and the media folder.
 */
#include "Tavrin/Phone/ZurufCloudSync.h"

#include "Tavrin/Phone/PhoneLog.h"
#include "Tavrin/Phone/RecordStoreError.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/Uuid.h"
#include "portfolio-library/HandedText.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <array>
#include <functional>

namespace tavrin::ZurufCloudSync {

namespace {

using Code = RecordStoreError::Code;

// A save that loses to another writer reads the record again and applies its change anew.
constexpr int saveAttempts = 5;

// A failed download or write costs only the attachment: the error is logged or dropped and the
// caller gets no path, while the record itself goes on.
std::optional<QString> copyAsset(const StoredRecord& record, const QString& field, const QString& destination,
                                 RecordStore& store, std::stop_token stop)
{
    const std::optional<QString> file = record.asset(field);
    if (!file)
        return std::nullopt;
    try {
        const QByteArray bytes = store.fetchAsset(*file, stop);
        // The earlier copy goes only after the download succeeded. If the write then fails, no old
        // file is left to pass for the new one.
        QFile::remove(destination);
        if (!files::writeAtomically(destination, bytes))
            return std::nullopt;
        return destination;
    } catch (const RecordStoreError& error) {
        qCWarning(lcPhone).noquote() << error.what();
        return std::nullopt;
    }
}

// Fetches, changes and saves one record. `change` may run up to five times, each time on a freshly
// read record, so it must depend on nothing it did in an earlier round. Errors of the fetch are
// not caught here and end the loop at once.
void modify(RecordStore& store, const QUuid& id, const std::function<void(StoredRecord&)>& change, std::stop_token stop)
{
    for (int attempt = 1;; ++attempt) {
        StoredRecord record = store.fetch(uuids::toText(id), stop);
        change(record);
        try {
            store.save(record, RecordStore::SaveCondition::unchanged, stop);
            return;
        } catch (const RecordStoreError& error) {
            // Conflicts in rounds 1 to 4 lead back to the fetch; the fifth, like any other error
            // in any round, goes to the caller.
            if (error.code() != Code::serverRecordChanged || attempt == saveAttempts)
                throw;
        }
    }
}

// The texts a new record hands in, which become the callout's.
constexpr std::array calloutKeys{"text", "type", "projectPath", "link", "source", "placeName"};

// A callout's text fields that hold something other than text: read as absent, they would
// leave a callout without its words or its status.
bool hasMistypedText(const StoredRecord& record)
{
    for (const char* key : {"status", "text", "type", "projectPath", "link", "source", "placeName", "request"}) {
        // A missing field and a JSON null both pass as absent; a number, an object or a list does
        // not.
        const QJsonValue value = record.fields.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isString())
            return true;
    }
    return false;
}

// A text past the cap on handed texts: the callout is refused whole, as at every door.
bool hasTooLongText(const StoredRecord& record)
{
    return std::any_of(calloutKeys.begin(), calloutKeys.end(), [&record](const char* key) {
        // toString gives an empty text for a value that is no string, so wrong types have to be
        // caught by hasMistypedText beforehand.
        return !handedText::fits(record.fields.value(QLatin1String(key)).toString());
    });
}

// Why a record was not taken, in a word.
QString notTakenWord(Code code)
{
    switch (code) {
    case Code::tooLarge:
        return QStringLiteral("too large");
    case Code::unreadable:
        return QStringLiteral("damaged");
    default:
        return QStringLiteral("not readable");
    }
}

} // namespace

const QStringList& phoneSources()
{
    static const QStringList sources{QStringLiteral("iphone"), QStringLiteral("watch"), QStringLiteral("share"),
                                     QStringLiteral("siri")};
    return sources;
}

QString tokenPath()
{
    return locations::supportFile(QStringLiteral("zuruf-token"), QStringLiteral(".data"));
}

QString mediaFolder()
{
    const QString folder = locations::supportDir() + QStringLiteral("/zuruf-media");
    locations::ensureDir(folder);
    return folder;
}

std::optional<ChangeToken> loadToken(const QString& path)
{
    // Without a token fetchNew treats every record as changed, so a missing or damaged file costs
    // a full read and loses nothing.
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    ChangeToken token;
    const QJsonObject versions = document.object();
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        // One bad entry discards the whole token rather than yielding a partial one.
        if (!it.value().isString())
            return std::nullopt;
        token.insert(it.key(), it.value().toString().toUtf8());
    }
    return token;
}

void saveToken(const QString& path, const std::optional<ChangeToken>& token)
{
    if (!token)
        return;
    QJsonObject versions;
    for (auto it = token->begin(); it != token->end(); ++it)
        versions.insert(it.key(), QString::fromUtf8(it.value()));
    // Ignored on failure: the next pass reads the changes since the older token again.
    (void)files::writeAtomically(path, QJsonDocument(versions).toJson(QJsonDocument::Compact), files::ownerOnly);
}

ZurufIncoming incoming(const StoredRecord& record, const QUuid& id, RecordStore& store, const QString& media,
                       std::stop_token stop)
{
    ZurufIncoming item;
    item.id = id;
    if (const std::optional<StoredLocation> location = record.location(QStringLiteral("location")))
        item.place = Find::Place{location->latitude, location->longitude, record.string(QStringLiteral("placeName"))};
    // The files are named after the record, so reading it again replaces its copies instead of
    // adding more.
    const QString stem = QDir(media).filePath(uuids::toText(id));
    item.photoPath = copyAsset(record, QStringLiteral("photo"), stem + QStringLiteral(".jpg"), store, stop);
    item.audioPath = copyAsset(record, QStringLiteral("audio"), stem + QStringLiteral(".m4a"), store, stop);
    item.text = record.string(QStringLiteral("text")).value_or(QString());
    item.type = record.string(QStringLiteral("type"));
    item.projectPath = record.string(QStringLiteral("projectPath"));
    item.link = record.string(QStringLiteral("link"));
    item.source = record.string(QStringLiteral("source")).value_or(QStringLiteral("iphone"));
    // The phone's own time comes first, then the record's creation time, and the present only when
    // both are missing.
    item.capturedAt = record.date(QStringLiteral("capturedAt")).value_or(record.createdAt.value_or(dates::now()));
    item.hasAudio = record.has(QStringLiteral("audio"));
    item.chatHistory = ZurufIncoming::history(record.string(QStringLiteral("request")));
    return item;
}

// Walks the listing once and notes the version of each record it has dealt with in `seen`,
// including those it passes over, so that they are not fetched again until they change. The new
// token is built from the listing alone; deleted records drop out of it by themselves.
Fetched fetchNew(RecordStore& store, const std::optional<ChangeToken>& token, const QString& media,
                 std::stop_token stop, const NotTaken& notTakenBefore)
{
    QHash<QString, QByteArray> versions;
    try {
        versions = store.versions(stop);
    } catch (const RecordStoreError& error) {
        if (error.code() == Code::zoneNotFound)
            return {};
        throw;
    }
    Fetched fetched;
    ChangeToken seen;
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        const QString& name = it.key();
        // With a token of A=1, B=2 and a listing of A=1, B=3, C=1, only B and C are fetched. An
        // empty version proves nothing, so such a record is read in every pass.
        if (token && token->value(name) == it.value() && !it.value().isEmpty()) {
            seen.insert(name, it.value());
            // The record is not read this time, so the earlier reason has to be carried over or
            // the notice about it would vanish.
            if (const auto before = notTakenBefore.constFind(name); before != notTakenBefore.cend())
                fetched.notTaken.insert(name, *before);
            continue;
        }
        const std::optional<QUuid> id = uuids::fromText(name);
        if (!id) {
            // Record names are UUIDs; a document with any other name is noted but never fetched.
            seen.insert(name, it.value());
            continue;
        }
        StoredRecord record;
        try {
            record = store.fetch(name, stop);
        } catch (const RecordStoreError& error) {
            // Gone since the listing: nothing to take. A server that cannot be reached now fails
            // the whole fetch, so that no record is passed over for good.
            if (error.code() == Code::unknownItem)
                continue;
            if (error.code() == Code::retryLater)
                throw;
            qCWarning(lcPhone).noquote() << error.what();
            seen.insert(name, it.value()); // a document that does not read, until it changes
            fetched.notTaken.insert(name, notTakenWord(error.code()));
            continue;
        }
        // The record may have changed between listing and fetch. Noting the version actually read
        // keeps the next pass from fetching the same content again.
        seen.insert(name, record.etag.isEmpty() ? it.value() : record.etag);
        if (record.recordType != recordType)
            continue;
        if (hasMistypedText(record)) {
            qCWarning(lcPhone).noquote() << "The record" << name << "holds fields of the wrong types.";
            fetched.notTaken.insert(name, QStringLiteral("of the wrong types"));
            continue;
        }
        // Read before the status is tested, because a request may concern a record that was taken
        // long ago. A new record with a request yields both.
        if (const std::optional<ZurufRequest> request = ZurufRequest::parse(record.string(QStringLiteral("request")),
                                                                            *id))
            fetched.requests.push_back(*request);
        if (record.string(QStringLiteral("status")) != statusNew)
            continue;
        if (hasTooLongText(record)) {
            qCWarning(lcPhone).noquote() << "The record" << name << "holds a text past the cap; it is not taken.";
            fetched.notTaken.insert(name, QStringLiteral("too long"));
            continue;
        }
        // This downloads the attachments too, so records that are not new must have been sorted
        // out by now.
        fetched.incoming.push_back(incoming(record, *id, store, media, stop));
    }
    fetched.token = std::move(seen);
    return fetched;
}

std::optional<QString> notTakenText(const NotTaken& notTaken)
{
    if (notTaken.isEmpty())
        return std::nullopt;
    QMap<QString, qsizetype> byWord; // sorted, so that the text does not change from pass to pass
    for (const QString& word : notTaken)
        ++byWord[word];
    const qsizetype count = notTaken.size();
    QString why;
    // Reasons "too large", "damaged" and "too large" give "3 records from the phone were not taken
    // (1 damaged, 2 too large)"; a single shared reason stands without its count.
    if (byWord.size() == 1) {
        why = byWord.firstKey();
    } else {
        QStringList parts;
        for (auto it = byWord.cbegin(); it != byWord.cend(); ++it)
            parts << QString::number(it.value()) + u' ' + it.key();
        why = parts.join(QStringLiteral(", "));
    }
    return QStringLiteral("%1 %2 from the phone %3 not taken (%4)")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("record") : QStringLiteral("records"),
             count == 1 ? QStringLiteral("was") : QStringLiteral("were"), why);
}

// For a second look at a record fetched earlier, which another computer may have taken since. It
// copies the attachments again, over the earlier files.
std::optional<ZurufIncoming> stillNew(RecordStore& store, const QUuid& id, const QString& media, std::stop_token stop)
{
    try {
        const StoredRecord record = store.fetch(uuids::toText(id), stop);
        if (record.string(QStringLiteral("status")) != statusNew)
            return std::nullopt;
        return incoming(record, id, store, media, stop);
    } catch (const RecordStoreError&) {
        return std::nullopt;
    }
}

Claim claim(RecordStore& store, const QUuid& id, const QString& hostName, std::stop_token stop)
{
    StoredRecord record;
    try {
        record = store.fetch(uuids::toText(id), stop);
    } catch (const RecordStoreError& error) {
        // A deleted record is settled and counts as lost. Any other error leaves its state
        // unknown, which is what failed tells the caller.
        return error.code() == Code::unknownItem ? Claim::lost : Claim::failed;
    }
    if (record.string(QStringLiteral("status")) != statusNew)
        return Claim::lost;
    record.setString(QStringLiteral("status"), statusTaken);
    record.setString(QStringLiteral("assignedTo"), hostName.isEmpty() ? QStringLiteral("Mac") : hostName);
    try {
        // Two computers can both read the record as new, but the save demands the version that was
        // read, so the second one is refused. Unlike in modify there is no retry: a conflict means
        // that someone else was faster.
        store.save(record, RecordStore::SaveCondition::unchanged, stop);
        return Claim::won;
    } catch (const RecordStoreError& error) {
        // A record deleted after the read cannot be taken either.
        if (error.code() == Code::serverRecordChanged || error.code() == Code::unknownItem)
            return Claim::lost;
        return Claim::failed;
    }
}

void writeChatAnswer(RecordStore& store, const QUuid& id, const QString& answer, std::stop_token stop)
{
    modify(
        store, id,
        [&answer](StoredRecord& record) {
            record.setString(QStringLiteral("status"), statusAnswered);
            record.setString(QStringLiteral("answer"), answer);
            // The save gives the record a new version, so the next pass reads it again. With the
            // request gone and the status no longer new, nothing comes of it; a request left in
            // place would be handed out once more.
            record.remove(QStringLiteral("request"));
        },
        stop);
}

void clearRequest(RecordStore& store, const QUuid& id, std::stop_token stop)
{
    modify(
        store, id, [](StoredRecord& record) { record.remove(QStringLiteral("request")); }, stop);
}

void writeBack(RecordStore& store, const Find& callout, const std::optional<QString>& assignedTo, std::stop_token stop)
{
    modify(
        store, callout.id,
        [&callout, &assignedTo](StoredRecord& record) {
            // The status is the same for open and closed callouts; what became of one travels in
            // assignedTo.
            record.setString(QStringLiteral("status"), statusTaken);
            record.setString(QStringLiteral("assignedTo"), assignedTo);
            record.setString(QStringLiteral("title"), callout.title);
            record.setString(QStringLiteral("answer"), callout.answer);
            record.remove(QStringLiteral("request"));
            // The phone's own words are never overwritten.
            if (record.string(QStringLiteral("text")).value_or(QString()).isEmpty())
                record.setString(QStringLiteral("text"), callout.text.value_or(callout.rawValue));
        },
        stop);
}

} // namespace tavrin::ZurufCloudSync
