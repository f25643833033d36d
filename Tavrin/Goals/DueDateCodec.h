#pragma once

// The due of a goal or to-do as its file holds it: an internet date-time, or a day alone
// ("2027-03-01", read as its midnight in UTC) as other programs may write it; the store settles
// it on its calendar day (DueDays). Written as an internet date-time.

#include "common/Json.h"

#include <QDateTime>
#include <QString>

namespace tavrin {

struct DueDateCodec {
    using Value = QDateTime;
    // Throws json::DecodeError for anything but those two forms.
    QDateTime read(const QJsonValue& json, const QString& path) const;
    QJsonValue write(const QDateTime& value) const;
};

} // namespace tavrin
