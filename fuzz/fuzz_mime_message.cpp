// A raw mail through the MIME reader and on into the full text the owner and the AI read, which
// takes the HTML part apart as well.

#include "MailKit/MailReader.h"
#include "MailKit/MimeMessage.h"

#include <cstddef>
#include <cstdint>

using namespace tavrin::mail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const MimeMessage message = MimeMessage::fromRaw(raw);
    MailReader::volltext(message);
    return 0;
}
