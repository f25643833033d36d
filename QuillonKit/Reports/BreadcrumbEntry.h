#pragma once

// One breadcrumb as the testing session on the service receives it.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct BreadcrumbEntry {
    QString breadcrumbType;
    QString message;
    std::optional<QString> timestamp;

    QJsonObject toJson() const;
    bool operator==(const BreadcrumbEntry&) const = default;
};

} // namespace tavrin::quillon
