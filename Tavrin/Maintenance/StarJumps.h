#pragma once

// Finding lines for repositories whose GitHub stars jumped since the last complete quarterly
// run. Pure.

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

struct StarEntry {
    QString path; // the project folder, the baseline's key
    QString name;
    qint64 stars = 0;
    bool operator==(const StarEntry&) const = default;
};

namespace starJumps {

// "⭐ NAME: +GAIN stars since last quarter — someone out there is interested" for each entry
// whose gain over its baseline is at least `threshold`, in the entries' order; entries without
// a baseline, smaller gains and losses give none.
QStringList alerts(const QMap<QString, qint64>& baseline, const std::vector<StarEntry>& current, qint64 threshold);

} // namespace starJumps

} // namespace tavrin
