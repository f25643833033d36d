#pragma once

// One table of raw texts per enumeration gives its toString/fromString pair:
//
//   template <> struct EnumText<Verdict> {
//       static constexpr std::pair<Verdict, const char*> values[] = {{Verdict::Weiter, "weiter"}, ...};
//   };

#include <QString>

#include <optional>
#include <utility>

namespace tavrin {

template <typename E>
struct EnumText;

template <typename E>
QString enumToString(E value)
{
    for (const auto& [candidate, text] : EnumText<E>::values)
        if (candidate == value)
            return QString::fromUtf8(text);
    return {};
}

template <typename E>
std::optional<E> enumFromString(const QString& text)
{
    for (const auto& [candidate, raw] : EnumText<E>::values)
        if (text == QString::fromUtf8(raw))
            return candidate;
    return std::nullopt;
}

} // namespace tavrin
