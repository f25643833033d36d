#pragma once

// One sort run as derived from the sort log, for the runs page; never stored.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrin::mail {

struct SortLauf final {
    QString id;
    QDateTime zeit;
    int anzahl = 0;
    QMap<QString, int> labels;
    QStringList konten;
    bool zurueckgeholt = false;

    bool operator==(const SortLauf&) const = default;
};

} // namespace tavrin::mail
