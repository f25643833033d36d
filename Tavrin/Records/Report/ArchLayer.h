#pragma once

// One architecture layer with its modules; edges refer to it by its label.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

namespace tavrin {

struct ArchLayer {
    QString label;
    std::vector<QString> modules;

    static ArchLayer fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ArchLayer&) const = default;
};

} // namespace tavrin
