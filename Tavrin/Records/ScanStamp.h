#pragma once

// When one scan stage last ran and what the project looked like then. "mtime" is seconds
// since 1970 stored as a plain number, not a date value.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct ScanStamp {
    QString at;
    std::optional<QString> head;
    std::optional<double> mtime;

    static ScanStamp fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ScanStamp&) const = default;
};

} // namespace tavrin
