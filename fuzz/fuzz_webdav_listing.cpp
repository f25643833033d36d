// A WebDAV server's multistatus answer listing the phone exchange's records, through its reader:
// it reads or refuses, and each record it names is a plain file name inside the collection.

#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/WebDavListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QHash<QString, QByteArray> versions = WebDavListing::recordVersions(
            body, QStringLiteral("/dav/files/u/Zuruf/"));
        for (auto it = versions.cbegin(); it != versions.cend(); ++it) {
            if (it.key().isEmpty() || it.key().contains(u'/'))
                std::abort(); // a record named outside the collection
        }
    } catch (const RecordStoreError&) {
    }
    return 0;
}
