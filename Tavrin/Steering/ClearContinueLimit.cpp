/*
 * Keeps the ranked rows in two ordered sets split at the room; a change edits the sets first, then
 * balance() shifts rows across the split until the first set is full or the second is empty.
 */
#include "Tavrin/Steering/ClearContinueLimit.h"

#include <algorithm>
#include <limits>

namespace tavrin {

ClearContinueLimit::ClearContinueLimit(size_t rows) : m_keys(rows)
{
}

void ClearContinueLimit::place(size_t row, std::optional<Place> place, std::vector<size_t>& moved)
{
    if (const std::optional<Key>& old = m_keys[row]) {
        // `old` refers into m_keys, so the key must leave its set before the reset below.
        if (!m_within.erase(*old))
            m_beyond.erase(*old);
    }
    m_keys[row].reset();
    if (place) {
        constexpr qint64 absent = std::numeric_limits<qint64>::max();
        // false sorts before true, which puts favourites first; the row number keeps keys unique,
        // as the sets need.
        const Key key{!place->favorite, place->staleDays.value_or(absent), row};
        m_keys[row] = key;
        // Every row within stands before every row beyond.
        if (m_beyond.empty() || key < *m_beyond.begin())
            m_within.insert(key);
        else
            m_beyond.insert(key);
    }
    balance(moved);
}

void ClearContinueLimit::setRoom(qint64 room, std::vector<size_t>& moved)
{
    m_room = size_t(std::max<qint64>(0, room));
    balance(moved);
}

bool ClearContinueLimit::beyond(size_t row) const
{
    const std::optional<Key>& key = m_keys[row];
    return key && m_beyond.contains(*key);
}

void ClearContinueLimit::balance(std::vector<size_t>& moved)
{
    // With room 2 and keys 1 and 3 within, placing 2 spills 3 over the boundary.
    while (m_within.size() > m_room) {
        const auto last = std::prev(m_within.end());
        moved.push_back(last->row);
        m_beyond.insert(m_within.extract(last));
    }
    while (m_within.size() < m_room && !m_beyond.empty()) {
        moved.push_back(m_beyond.begin()->row);
        m_within.insert(m_beyond.extract(m_beyond.begin()));
    }
}

} // namespace tavrin
