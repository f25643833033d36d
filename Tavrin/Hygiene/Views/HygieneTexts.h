#pragma once

// Lines the permission pages share: the status of the permission scan and a day.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::HygieneTexts {

// "⟳ checking …" while the scan runs, "not checked yet" before the first, else "checked " and when.
QString checkedLine(const std::optional<QDateTime>& checkedAt, bool scanning, const QDateTime& now);
// The day alone, abbreviated: "Mar 3, 2025".
QString dayText(const QDateTime& date);

} // namespace tavrin::HygieneTexts
