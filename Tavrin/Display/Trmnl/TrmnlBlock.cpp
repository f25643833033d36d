/*
 * Maps the display's blocks to their stored names and titles, and answers which have fixed places
 * or can show names. Both texts come from one table indexed by the enumerator's value, and reading
 * a stored name searches that same table through rawValue, so the two directions agree.
 */
#include "Tavrin/Display/Trmnl/TrmnlBlock.h"

namespace tavrin::TrmnlBlocks {

namespace {

struct Names {
    const char* raw;
    const char* title;
};

// The order must match the declaration of TrmnlBlock: mac has value 7 and so takes the eighth
// entry. Changing a raw name makes values stored under the old one unreadable.
constexpr std::array<Names, 10> names = {{{"sessions", "Sessions"},
                                          {"today", "Today"},
                                          {"decisions", "Decisions"},
                                          {"report", "Rovivo Report"},
                                          {"focus", "Focus"},
                                          {"goals", "Goals"},
                                          {"todos", "To-dos"},
                                          {"mac", "This Computer"},
                                          {"agenda", "Next Up"},
                                          {"quote", "Quote"}}};

} // namespace

QString rawValue(TrmnlBlock block)
{
    return QString::fromLatin1(names[std::size_t(block)].raw);
}

std::optional<TrmnlBlock> fromRawValue(const QString& raw)
{
    for (TrmnlBlock block : all)
        if (rawValue(block) == raw)
            return block;
    // Any other text, the empty string included, gives no block.
    return std::nullopt;
}

QString title(TrmnlBlock block)
{
    return QString::fromLatin1(names[std::size_t(block)].title);
}

bool fixedPlace(TrmnlBlock block)
{
    return block == TrmnlBlock::focus || block == TrmnlBlock::mac || block == TrmnlBlock::agenda
        || block == TrmnlBlock::quote;
}

bool namesApply(TrmnlBlock block)
{
    return block != TrmnlBlock::mac && block != TrmnlBlock::quote;
}

} // namespace tavrin::TrmnlBlocks
