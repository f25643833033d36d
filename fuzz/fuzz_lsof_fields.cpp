// lsof's field output through the in-use check's reader: this process and processes working in
// "/" never count, and every process it lists has a pid.

#include "Tavrin/DevSpace/ProcessFacts.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr qint32 ownPid = 7;
    const QString output = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const ProcessFacts::OpenFolder& process : ProcessFacts::parseLsofFields(output, ownPid)) {
        if (process.pid == ownPid || process.pid <= 0)
            std::abort(); // this process, or none
        ProcessFacts::processInside(process.path, {process});
    }
    return 0;
}
