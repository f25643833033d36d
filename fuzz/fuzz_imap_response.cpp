// Server bytes in arbitrary chunks (fuzz/FuzzChunks.h) through the line framing and the
// response parser.

#include "fuzz/FuzzChunks.h"

#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapError.h"
#include "MailKit/ImapParser.h"

#include <cstddef>
#include <cstdint>

using namespace tavrin::mail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImapAssembler assembler;
    try {
        tavrin::fuzz::inChunks(data, size, [&assembler](const QByteArray& chunk) {
            assembler.feed(chunk);
            while (const auto line = assembler.next())
                ImapParser::parse(*line);
        });
    } catch (const ImapError&) {
        // A malformed stream is refused; that is a correct answer.
    }
    return 0;
}
