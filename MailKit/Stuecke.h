#pragma once

#include <QList>

#include <algorithm>

namespace tavrin::mail {

// The list cut into consecutive pieces of `size` elements, the last one shorter; an empty list
// gives no pieces. `size` is at least 1.
template <typename T>
QList<QList<T>> stuecke(const QList<T>& list, qsizetype size)
{
    QList<QList<T>> pieces;
    for (qsizetype at = 0; at < list.size(); at += size)
        pieces.append(list.mid(at, std::min(size, list.size() - at)));
    return pieces;
}

} // namespace tavrin::mail
