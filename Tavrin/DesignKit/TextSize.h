#pragma once

// The interface text size: one setting (defaults key "interfaceTextSize") that scales every
// font of every window at once.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class BrummholtTextSize { standard, large, extraLarge };

namespace TextSize {

// The levels in the order the settings picker lists them.
inline constexpr std::array<BrummholtTextSize, 3> all{BrummholtTextSize::standard, BrummholtTextSize::large,
                                                      BrummholtTextSize::extraLarge};

QString toString(BrummholtTextSize size);
std::optional<BrummholtTextSize> fromString(const QString& text);

// 1.0, 1.15 or 1.3.
double scale(BrummholtTextSize size);
// The scale of a stored text: a level's own scale, 1.0 for anything else (a misspelt value
// is no error).
double scaleForSetting(const QString& stored);

// The defaults key, and the scale the application's defaults hold now (1.0 when unset).
QString settingKey();
double storedScale();

} // namespace TextSize

} // namespace tavrin
