#pragma once

// One entry of the change log: an applied advice that can be undone. Kept in memory only.

#include <QDateTime>
#include <QString>

namespace tavrin {

struct CloudflareChange {
    QString id; // the advice's id
    QString zoneId;
    QString zoneName;
    QString title;
    QString message; // the result text of the run
    QDateTime at;

    bool operator==(const CloudflareChange&) const = default;
};

} // namespace tavrin
