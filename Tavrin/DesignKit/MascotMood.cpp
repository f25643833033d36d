/*
 * Keeps the moods' names and symbols in one table that serves both directions: by position from a
 * mood, by search from a text.
 */
#include "Tavrin/DesignKit/MascotMood.h"

#include <array>
#include <utility>

namespace tavrin::mascotMood {

namespace {

struct Look {
    MascotMood mood;
    const char16_t* raw;
    const char16_t* symbol;
};

// The entries must stand in the order of the enum, since lookOf uses the mood's number as the
// index: idea is 2 and finds the third entry. A new mood needs its entry at the matching place and
// a larger array size; at() throws for a number beyond the end.
constexpr std::array<Look, 4> looks{{
    {MascotMood::sleeping, u"rovivo-sleeping", u"moon.zzz.fill"},
    {MascotMood::waving, u"rovivo-waving", u"hand.wave.fill"},
    {MascotMood::idea, u"rovivo-idea", u"lightbulb.fill"},
    {MascotMood::thumbsup, u"rovivo-thumbsup", u"hand.thumbsup.fill"},
}};

const Look& lookOf(MascotMood mood)
{
    return looks.at(std::size_t(static_cast<int>(mood)));
}

} // namespace

QString toString(MascotMood mood)
{
    return QString::fromUtf16(lookOf(mood).raw);
}

std::optional<MascotMood> fromString(const QString& text)
{
    for (const Look& look : looks)
        if (text == QString::fromUtf16(look.raw))
            return look.mood;
    return std::nullopt;
}

QString fallbackSymbol(MascotMood mood)
{
    return QString::fromUtf16(lookOf(mood).symbol);
}

bool fallbackIsYellow(MascotMood mood)
{
    return mood == MascotMood::idea;
}

} // namespace tavrin::mascotMood
