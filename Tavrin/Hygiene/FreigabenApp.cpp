/*
 * Converts an app's origin to its stored name and back through one shared table, and decides
 * whether its permissions can be revoked.
 */
#include "Tavrin/Hygiene/FreigabenApp.h"

#include <array>
#include <utility>

namespace tavrin::Freigaben {

namespace {

using Origin = App::Origin;

// Both conversions scan this table, so a new origin needs a row here and a larger array size;
// without a row `toString` returns an empty string.
constexpr std::array<std::pair<Origin, const char16_t*>, 7> originNames{{
    {Origin::apple, u"apple"},
    {Origin::programme, u"programme"},
    {Origin::homebrew, u"homebrew"},
    {Origin::projekt, u"projekt"},
    {Origin::agent, u"agent"},
    {Origin::sonstiges, u"sonstiges"},
    {Origin::fehlt, u"fehlt"},
}};

} // namespace

bool App::revocable() const
{
    return !isPath && origin != Origin::apple;
}

QString toString(Origin origin)
{
    for (const auto& [value, name] : originNames)
        if (value == origin)
            return QString::fromUtf16(name);
    return {};
}

// The match is exact and case-sensitive; unknown text gives nullopt.
std::optional<Origin> originFromString(const QString& text)
{
    for (const auto& [value, name] : originNames)
        if (text == QString::fromUtf16(name))
            return value;
    return std::nullopt;
}

} // namespace tavrin::Freigaben
