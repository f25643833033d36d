#pragma once

// A WebDAV server's answer to a PROPFIND of Depth 1 on the records' collection (a multistatus
// XML document), read as the records it lists: each "NAME.json" document directly inside the
// collection with its version (ETag). Folders, other files and entries outside the collection
// are left out.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tavrin::WebDavListing {

// `collectionPath`: the collection's decoded path, ending in "/". Throws RecordStoreError
// (other) when the body is no well-formed XML.
QHash<QString, QByteArray> recordVersions(const QByteArray& body, const QString& collectionPath);

} // namespace tavrin::WebDavListing
