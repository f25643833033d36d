/*
 * Turns a multistatus body into a map from record name to ETag in two steps. The XML is first read
 * as a flat list of responses; each one is then reduced to a record name or dropped. Elements are
 * matched by the DAV: namespace, so the prefix a server chooses does not matter.
 */
#include "Tavrin/Phone/WebDavListing.h"

#include "Tavrin/Phone/RecordStoreError.h"

#include <QList>
#include <QUrl>
#include <QXmlStreamReader>

#include <optional>

namespace tavrin::WebDavListing {

namespace {

const QString documentSuffix = QStringLiteral(".json");

struct Listed {
    QString href;
    QByteArray etag;
    bool collection = false;
};

QList<Listed> parseMultistatus(const QByteArray& body)
{
    const QString dav = QStringLiteral("DAV:");
    QList<Listed> listed;
    QXmlStreamReader xml(body);
    std::optional<Listed> current;
    // `current` is set only between the start and the end of a response, so properties outside one
    // are ignored.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == dav) {
            const auto name = xml.name();
            if (name == QLatin1String("response"))
                current = Listed{};
            else if (current && name == QLatin1String("href"))
                current->href = xml.readElementText().trimmed();
            else if (current && name == QLatin1String("getetag"))
                current->etag = xml.readElementText().trimmed().toUtf8();
            else if (current && name == QLatin1String("collection"))
                current->collection = true;
        } else if (xml.isEndElement() && xml.namespaceUri() == dav && xml.name() == QLatin1String("response")) {
            if (current)
                listed.append(*current);
            current.reset();
        }
    }
    // The loop also ends at an XML error. Throwing here keeps a truncated body from passing as a
    // shorter list, in which records would seem to be gone.
    if (xml.hasError())
        throw RecordStoreError(RecordStoreError::Code::other,
                               QStringLiteral("The record server sent a listing that does not read."));
    return listed;
}

// The record name of a listed document directly inside the collection, or nothing.
std::optional<QString> recordName(const Listed& entry, const QString& collectionPath)
{
    if (entry.collection)
        return std::nullopt;
    // An href may be a full URL or only a path and may be percent-encoded; the decoded path
    // compares with the collection's either way. With "/dav/Zurufe/" as the collection,
    // "/dav/Zurufe/A%201.json" gives the name "A 1".
    const QString path = QUrl(entry.href).path(QUrl::FullyDecoded);
    if (!path.startsWith(collectionPath) || !path.endsWith(documentSuffix))
        return std::nullopt;
    const QString file = path.mid(collectionPath.size());
    // "sub/A.json" lies deeper than the collection, and a bare ".json" would give an empty name.
    if (file.contains(QLatin1Char('/')) || file.size() == documentSuffix.size())
        return std::nullopt;
    return file.chopped(documentSuffix.size());
}

} // namespace

QHash<QString, QByteArray> recordVersions(const QByteArray& body, const QString& collectionPath)
{
    QHash<QString, QByteArray> versions;
    for (const Listed& entry : parseMultistatus(body)) {
        // If a name is listed twice, the later entry's ETag replaces the earlier one.
        if (const std::optional<QString> name = recordName(entry, collectionPath))
            versions.insert(*name, entry.etag);
    }
    return versions;
}

} // namespace tavrin::WebDavListing
