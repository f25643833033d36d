#pragma once

// A project row is selected when the main window's selection is the project's identifier as
// an upper-case UUID text.

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin::RowSelection {

// The selection route of a project: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
QString routeOf(const QUuid& project);
bool selects(const std::optional<QString>& selection, const QUuid& project);

} // namespace tavrin::RowSelection
