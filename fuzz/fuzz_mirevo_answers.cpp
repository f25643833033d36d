// What the AI answers for an idea's draft, the idea text the idea service returns and the
// owner's MIREVO.md, through their readers: each reads or gives nothing, and a draft it reads
// has a title and one of the five stages.

#include "Tavrin/Ideas/MirevoReading.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<MirevoDraft> draft = MirevoReading::parse(text)) {
        if (draft->title.isEmpty() || !MirevoDraft::stages().contains(draft->stage) || draft->tags.size() > 5)
            std::abort();
        (void)draft->issues();
        (void)draft->toolArguments(text.left(40), true, true, true, true);
    }
    (void)MirevoReading::existingAsk(text);
    if (const std::optional<QString> id = MirevoReading::linkedId(text); id && (id->isEmpty() || id->startsWith(u'<')))
        std::abort();
    if (MirevoReading::withoutLocalSection(text).size() > text.size())
        std::abort();
    return 0;
}
