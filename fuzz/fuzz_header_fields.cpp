// A mail's header block as the server sends it, read for the fields a header record asks for.

#include "MailKit/HeaderFields.h"
#include "MailKit/MailReader.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tavrin::mail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString headers = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const HeaderFields fields(headers);
    QStringList names = MailReader::kopfNamen();
    names << headers.section(u':', 0, 0); // the block's own first name
    for (const QString& name : names) {
        // A value is one unfolded line, trimmed: it never reaches into the next field.
        const QString value = fields.value(name);
        if (value.contains(u'\n') || value != value.trimmed())
            __builtin_trap();
    }
    return 0;
}
