// The PARA register's file (para.json, which the user and other tools may edit), through the
// reader that keeps every entry that decodes: what it keeps must be written and read back the
// same, or the next save would lose or change entries the user never touched.

#include "Tavrin/Records/ParaBook.h"

#include "common/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        QStringList problems;
        const ParaBook book = ParaBook::fromJsonEntries(json::parseValue(bytes), problems);
        if (ParaBook::fromJson(book.toJson()) != book)
            std::abort(); // a save that does not read back as it was
    } catch (const json::DecodeError&) {
        // not a JSON object: the file is kept aside whole
    }
    return 0;
}
