// An agent's error output through the crash reader: the Python and Node.js tracebacks it looks
// for, and the error line it takes from them.

#include "Tavrin/AI/CrashReason.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    crashReason(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
