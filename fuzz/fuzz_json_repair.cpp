// A model answer through the lenient readers: the fenced block, the brace span, the balanced
// objects, the report with its normalisation and roadmap completion, and the scalar rescue.

#include "Tavrin/AI/JSONRepair.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    JSONRepair::extractJSON(text);
    JSONRepair::braceSpan(text);
    JSONRepair::allBalancedObjects(text);
    JSONRepair::decodeReport(text);
    JSONRepair::decodeWrapped<ReEntryReport>(text);
    return 0;
}
