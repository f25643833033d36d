#pragma once

// Which window the screenshot shows: the key window when it is visible and large, else the
// visible large window made last, else the largest visible one (the first of equals).

#include <optional>
#include <vector>

namespace tavrin::WindowChoice {

struct Candidate {
    bool visible = false;
    bool key = false;
    qint64 area = 0; // width times height
    qint64 number = 0; // higher: made later
};

inline constexpr qint64 largeArea = 60000;

// The position of the chosen window in `windows`, absent when none is visible.
std::optional<size_t> choose(const std::vector<Candidate>& windows);

} // namespace tavrin::WindowChoice
