// The secret mask reads every text that leaves the program (mails, copied texts, project
// files): on any input it ends in time, and what it leaves holds nothing it would mask again,
// so that a second pass changes nothing.

#include "common/SecretMask.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString masked = secretMask::masked(text);
    if (secretMask::masked(masked) != masked)
        std::abort(); // a second pass found more
    if (secretMask::holdsSecret(text) != (masked != text))
        std::abort();
    return 0;
}
