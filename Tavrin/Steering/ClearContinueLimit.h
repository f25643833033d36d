#pragma once

// The limit of clear continues, kept row by row: the rows with a clear continue proposal in the
// order the limit takes them (favourites first, then the least stale, then the list's order),
// the first `room` of them within the limit and the rest beyond it. Placing a row, taking one
// out or changing the room moves only the rows at the boundary, so redoing a few rows never
// walks the whole list.

#include <QtGlobal>

#include <optional>
#include <set>
#include <vector>

namespace tavrin {

class ClearContinueLimit final {
public:
    // Where a clear continue stands in the limit's order.
    struct Place {
        bool favorite = false;
        std::optional<qint64> staleDays;
    };

    explicit ClearContinueLimit(size_t rows);

    // The row's place, absent when its proposal is no clear continue (any more). The rows that
    // crossed the boundary meanwhile (this one among them, maybe) are added to `moved`.
    void place(size_t row, std::optional<Place> place, std::vector<size_t>& moved);
    // How many rows stay within the limit; the rows that crossed the boundary go to `moved`.
    void setRoom(qint64 room, std::vector<size_t>& moved);
    // A clear continue that the limit leaves out.
    bool beyond(size_t row) const;

private:
    struct Key {
        bool notFavorite = true;
        qint64 staleDays = 0;
        size_t row = 0;
        auto operator<=>(const Key&) const = default;
    };
    void balance(std::vector<size_t>& moved);

    std::vector<std::optional<Key>> m_keys;
    std::set<Key> m_within;
    std::set<Key> m_beyond;
    size_t m_room = 0;
};

} // namespace tavrin
