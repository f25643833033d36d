// Server bytes in arbitrary chunks through the line framing and the response parser. The first
// input byte picks the chunk size, so the corpus also explores how a reply is split on the wire.

#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapError.h"
#include "MailKit/ImapParser.h"

#include <cstddef>
#include <cstdint>

using namespace tavrin::mail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype chunk = data[0] % 64 + 1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    ImapAssembler assembler;
    try {
        for (qsizetype at = 0; at < bytes.size(); at += chunk) {
            assembler.feed(bytes.mid(at, chunk));
            while (const auto line = assembler.next())
                ImapParser::parse(*line);
        }
    } catch (const ImapError&) {
        // A malformed stream is refused; that is a correct answer.
    }
    return 0;
}
