/*
 * Keeps records as files in a WebDAV folder, using one blocking HTTP exchange per operation. Each
 * operation builds its URL from the collection, passes through send, which enforces the size cap,
 * and has failures turned into a RecordStoreError whose code tells callers how to react. ETags
 * guard against lost updates: versions and fetch deliver them, and save and remove send them back,
 * so the server refuses a change to a record that has moved on. The folder must exist before
 * records can be saved in it; ensureZone creates it.
 */
#include "Tavrin/Phone/WebDavRecordStore.h"

#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/WebDavListing.h"
#include "common/BlockingHttp.h"

#include <QHostAddress>
#include <QLocale>
#include <QNetworkRequest>

#include <chrono>

namespace tavrin {

namespace {

using Code = RecordStoreError::Code;

constexpr std::chrono::seconds exchangeDeadline{30};
// The largest bodies read of each kind: a listing of the records, one record, one attachment
// (a recording, a picture).
constexpr qint64 listingCap = qint64(16) << 20;
// 4 << 20 is 4 MiB. This is also the default cap in send, so it covers the answers to saves,
// deletions and folder creation.
constexpr qint64 recordCap = qint64(4) << 20;
constexpr qint64 attachmentCap = qint64(64) << 20;
const QString documentSuffix = QStringLiteral(".json");

// The code of an answer that did not succeed, or nothing for a 2xx answer.
std::optional<Code> failureOf(const BlockingHttp::Answer& answer)
{
    // Without a status there is no verdict from the server, so the same request may succeed later.
    if (!answer.status)
        return Code::retryLater;
    const int status = *answer.status;
    if (status >= 200 && status < 300)
        return std::nullopt;
    if (status == 404)
        return Code::unknownItem;
    // 412 is the answer to a failed If-Match or If-None-Match, meaning that the record's state on
    // the server is not the one the caller assumed.
    if (status == 412)
        return Code::serverRecordChanged;
    // Timeouts, rate limits and server errors may pass: 429 and 503 mean retryLater, while 403 or
    // a redirect such as 301 falls through to other.
    if (status == 408 || status == 429 || status >= 500)
        return Code::retryLater;
    return Code::other;
}

QString describe(const BlockingHttp::Answer& answer)
{
    // Headers came: the server answered, but not with an answer that could be read.
    if (!answer.status && !answer.headers.isEmpty())
        return QStringLiteral("The record server answered, but its answer could not be read: %1").arg(answer.errorText);
    if (!answer.status)
        return QStringLiteral("The record server could not be reached: %1").arg(answer.errorText);
    if (*answer.status == 401 || *answer.status == 403)
        return QStringLiteral("The record server refused the user or the password (HTTP %1).").arg(*answer.status);
    return QStringLiteral("The record server answered HTTP %1.").arg(*answer.status);
}

void throwOnFailure(const BlockingHttp::Answer& answer)
{
    if (const std::optional<Code> code = failureOf(answer))
        throw RecordStoreError(*code, describe(answer));
}

} // namespace

WebDavRecordStore::WebDavRecordStore(const QUrl& collection, const QString& user, const QString& password)
    : m_collection(collection)
{
    // The address is checked before the credentials are encoded, so no store exists for a refused
    // one.
    if (const std::optional<QString> refused = refusal(collection))
        throw RecordStoreError(Code::other, *refused);
    // fileUrl appends file names directly and the listing compares path prefixes; both need the
    // closing slash.
    if (!m_collection.path().endsWith(QLatin1Char('/')))
        m_collection.setPath(m_collection.path() + QLatin1Char('/'));
    // Without a user no Authorization header is sent at all, even if a password was given.
    if (!user.isEmpty())
        m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

std::optional<QString> WebDavRecordStore::refusal(const QUrl& collection)
{
    if (!collection.isValid() || collection.host().isEmpty())
        return QStringLiteral("The record server's address is not a web address.");
    if (collection.scheme() == QLatin1String("https"))
        return std::nullopt;
    // Credentials and callouts travel in plain text over http: only to this computer itself.
    if (collection.scheme() == QLatin1String("http") && QHostAddress(collection.host()) == QHostAddress::LocalHost)
        return std::nullopt;
    return QStringLiteral("The record server must be reached over https.");
}

QUrl WebDavRecordStore::fileUrl(const QString& file) const
{
    QUrl url = m_collection;
    // Both parts are already encoded, and StrictMode takes them as they are. "A 1.json" becomes
    // "A%201.json", and a "?" or "/" in a name is escaped, so the name remains a single path
    // segment.
    url.setPath(m_collection.path(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(file)),
                QUrl::StrictMode);
    return url;
}

namespace {

// `cap`: the largest answer body read; a larger one is refused, `what` naming it.
BlockingHttp::Answer send(const QUrl& url, const QByteArray& authorization, const QByteArray& verb,
                          const QList<std::pair<QByteArray, QByteArray>>& headers,
                          const std::optional<QByteArray>& body, std::stop_token stop, qint64 cap = recordCap,
                          const QString& what = QString())
{
    QNetworkRequest request(url);
    // Redirects are not followed, so the Authorization header does not travel on to another
    // address; a 3xx answer comes back and is reported as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    BlockingHttp::Answer answer = BlockingHttp::exchange(request, verb, body, {exchangeDeadline, cap}, std::move(stop));
    // This throws before the caller looks at the status, so an oversized answer is reported as
    // tooLarge whatever its status. Without `what`, the message names the last part of the URL.
    if (answer.tooLarge)
        throw RecordStoreError(
            Code::tooLarge,
            QStringLiteral("%1 is larger than %2 and is not read.")
                .arg(what.isEmpty() ? url.fileName() : what, QLocale::c().formattedDataSize(cap, 0)));
    return answer;
}

} // namespace

QHash<QString, QByteArray> WebDavRecordStore::versions(std::stop_token stop)
{
    // Asks for just the two properties the listing needs: the ETag as version and the resource
    // type to tell folders from files.
    const QByteArray query = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>";
    const BlockingHttp::Answer answer = send(
        m_collection, m_authorization, "PROPFIND", {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
        query, std::move(stop), listingCap, QStringLiteral("The list of the records"));
    // Must come before throwOnFailure, which would report the 404 as unknownItem, as if a single
    // record were missing and not the whole folder.
    if (failureOf(answer) == Code::unknownItem)
        throw RecordStoreError(Code::zoneNotFound, QStringLiteral("The folder of the records does not exist yet."));
    throwOnFailure(answer);
    return WebDavListing::recordVersions(answer.body, m_collection.path(QUrl::FullyDecoded));
}

StoredRecord WebDavRecordStore::fetch(const QString& name, std::stop_token stop)
{
    const BlockingHttp::Answer answer = send(fileUrl(name + documentSuffix), m_authorization, "GET", {}, std::nullopt,
                                             std::move(stop), recordCap, QStringLiteral("The record %1").arg(name));
    throwOnFailure(answer);
    // The ETag of this answer goes into the record, where a later save can send it as If-Match.
    std::optional<StoredRecord> record = StoredRecord::fromDocument(name, answer.body, answer.header("ETag"));
    if (!record)
        throw RecordStoreError(Code::unreadable, QStringLiteral("The record %1 does not read.").arg(name));
    // HTTP dates end in "GMT", which Qt's RFC 2822 reading takes only as a numeric zone.
    QString lastModified = QString::fromLatin1(answer.header("Last-Modified")).trimmed();
    // "08:00:00 GMT" becomes "08:00:00 +0000"; chopping three characters keeps the space before
    // the zone.
    if (lastModified.endsWith(QLatin1String(" GMT")))
        lastModified = lastModified.chopped(3) + QStringLiteral("+0000");
    const QDateTime modified = QDateTime::fromString(lastModified, Qt::RFC2822Date);
    // A missing or unreadable header leaves modifiedAt empty and does not fail the fetch.
    if (modified.isValid())
        record->modifiedAt = modified.toUTC();
    return std::move(*record);
}

// Writes the whole document under one of three conditions. `absent` succeeds only while no such
// record exists, `always` overwrites whatever is there, and otherwise the ETag must still match.
// The record passed in keeps its old ETag, so another conditional save needs a fresh fetch first.
void WebDavRecordStore::save(const StoredRecord& record, SaveCondition condition, std::stop_token stop)
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
    // The "*" matches any existing version, so the server answers 412 if the record exists, which
    // surfaces as serverRecordChanged. An empty ETag in the last case raises the same code without
    // a request being sent.
    if (condition == SaveCondition::absent)
        headers.append(std::pair<QByteArray, QByteArray>("If-None-Match", "*"));
    else if (condition == SaveCondition::always)
        ;
    else if (record.etag.isEmpty())
        throw RecordStoreError(Code::serverRecordChanged,
                               QStringLiteral("The record %1 was never read.").arg(record.name));
    else
        headers.append(std::pair<QByteArray, QByteArray>("If-Match", record.etag));
    const BlockingHttp::Answer answer = send(fileUrl(record.name + documentSuffix), m_authorization, "PUT", headers,
                                             record.toDocument(), std::move(stop));
    throwOnFailure(answer);
}

void WebDavRecordStore::remove(const QString& name, const QByteArray& etag, std::stop_token stop)
{
    // If-Match limits the deletion to the version the caller has seen. A record changed since then
    // raises serverRecordChanged, and one already gone raises unknownItem.
    const BlockingHttp::Answer answer = send(fileUrl(name + documentSuffix), m_authorization, "DELETE",
                                             {{"If-Match", etag}}, std::nullopt, std::move(stop));
    throwOnFailure(answer);
}

QByteArray WebDavRecordStore::fetchAsset(const QString& file, std::stop_token stop)
{
    // The file name is used as given, without the ".json" suffix, and the cap is 64 MiB because
    // recordings and pictures outgrow the record cap.
    const BlockingHttp::Answer answer = send(fileUrl(file), m_authorization, "GET", {}, std::nullopt, std::move(stop),
                                             attachmentCap, QStringLiteral("The attachment %1").arg(file));
    throwOnFailure(answer);
    return answer.body;
}

void WebDavRecordStore::ensureZone(std::stop_token stop)
{
    // MKCOL creates one level only: if the parent folder is missing, the server answers 409, which
    // is thrown as other. Calling this again for an existing folder does no harm.
    const BlockingHttp::Answer answer = send(m_collection, m_authorization, "MKCOL", {}, std::nullopt, std::move(stop));
    // 405: the collection is there already.
    if (answer.status == 405)
        return;
    throwOnFailure(answer);
}

} // namespace tavrin
