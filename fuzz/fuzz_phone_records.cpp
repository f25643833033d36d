// A record document of the phone exchange (any device on the account writes them), through the
// record's reader and the readers of its fields: the request it carries, a chat's history, dates,
// places, string lists and assets. An asset is always a plain file name beside the document, and
// a record written back keeps the fields it was read with.

#include "Tavrin/Phone/StoredRecord.h"
#include "Tavrin/Phone/ZurufIncoming.h"
#include "Tavrin/Phone/ZurufRequest.h"

#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<StoredRecord> record = StoredRecord::fromDocument(QStringLiteral("r"), document, "\"1\"");
    if (!record)
        return 0;
    for (const QString& key : record->fields.keys()) {
        record->string(key);
        record->date(key);
        record->strings(key);
        record->location(key);
        if (const std::optional<QString> asset = record->asset(key);
            asset && (asset->isEmpty() || asset->contains(u'/')))
            std::abort(); // an asset that points out of the collection
    }
    const std::optional<QString> request = record->string(QStringLiteral("request"));
    ZurufRequest::parse(request, QUuid());
    ZurufIncoming::history(request);
    const std::optional<StoredRecord> again = StoredRecord::fromDocument(record->name, record->toDocument(),
                                                                         record->etag);
    if (!again || again->fields != record->fields || again->recordType != record->recordType)
        std::abort(); // a write-back that changes what it did not touch
    return 0;
}
