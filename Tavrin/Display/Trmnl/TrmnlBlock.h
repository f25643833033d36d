#pragma once

// The ten blocks of the e-ink display. Four have fixed places (focus, mac, agenda, quote); the
// six movable ones fill the two section slots of the lower row in the user's order. A block is
// stored by its raw name.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class TrmnlBlock { sessions, today, decisions, report, focus, goals, todos, mac, agenda, quote };

namespace TrmnlBlocks {

// In declaration order.
inline constexpr std::array<TrmnlBlock, 10> all = {
    TrmnlBlock::sessions, TrmnlBlock::today, TrmnlBlock::decisions, TrmnlBlock::report, TrmnlBlock::focus,
    TrmnlBlock::goals,    TrmnlBlock::todos, TrmnlBlock::mac,       TrmnlBlock::agenda, TrmnlBlock::quote};

QString rawValue(TrmnlBlock block);
// Exactly the ten raw names, case-sensitive.
std::optional<TrmnlBlock> fromRawValue(const QString& raw);
// "Sessions", "Today", "Decisions", "Rovivo Report", "Focus", "Goals", "To-dos", "This Computer",
// "Next Up", "Quote".
QString title(TrmnlBlock block);
// Focus, mac, agenda and quote stand in places of their own.
bool fixedPlace(TrmnlBlock block);
// Mac and quote show no names, so their "No names" switch is always off.
bool namesApply(TrmnlBlock block);

} // namespace TrmnlBlocks

} // namespace tavrin
