// Dates as stored files and peers write them: the hand-written reader of the form this program
// writes must give the same answer as the regular expression that reads every form, on every
// input (a date, a time or a character out of place included), and parseIso8601 gives that answer.

#include "common/Dates.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDateTime> byExpression = dates::parseIso8601ByExpression(text);
    if (const auto written = dates::parseWrittenIso8601(text); written && *written != byExpression)
        std::abort(); // the two readers disagree
    if (dates::parseIso8601(text) != byExpression)
        std::abort();
    return 0;
}
