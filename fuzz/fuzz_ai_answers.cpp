// A model's answer to the two questions whose replies are read as records of their own: the
// morning nudge's "is this idea still relevant" verdict and the portfolio's AI search answer,
// each found leniently in whatever text wraps it; and the verdict's internet date-time.

#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/MenuBar/RelevanceCheck.h"
#include "Tavrin/Projects/AISearchAnswer.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    relevanceCheck::parseRelevanceVerdict(text);
    relevanceCheck::parseInternetDateTime(text);
    // What the AI search reads its answer with.
    JSONRepair::decode<AISearchAnswer>(text);
    return 0;
}
