#pragma once

// Small facts for the keypad's pages: ids that read back as the texts the targets hold.

#include "Tavrin/Display/Keypad/N3Facts.h"

#include <QString>
#include <QUuid>

namespace tavrin::test {

// "00000000-0000-0000-0000-0000000000NN" for n.
inline QUuid keypadId(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline std::vector<N3Facts::Entry> keypadEntries(const QStringList& titles, int firstId = 1)
{
    std::vector<N3Facts::Entry> entries;
    for (const QString& title : titles)
        entries.push_back({title, keypadId(firstId++)});
    return entries;
}

} // namespace tavrin::test
