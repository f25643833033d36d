#pragma once

// One entry of the change log: an applied advice that can be undone, and stays listed, marked,
// once it was. Kept in memory only.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct CloudflareChange {
    QString id; // the advice's id
    QString zoneId;
    QString zoneName;
    QString title;
    QString message; // the result text of the run
    QDateTime at;
    std::optional<QDateTime> undoneAt; // when the change was taken back

    // The run's result text, followed by "Undone." once the change was taken back.
    QString note() const { return undoneAt ? message + QStringLiteral(" Undone.") : message; }

    bool operator==(const CloudflareChange&) const = default;
};

} // namespace tavrin
