#pragma once

// What the Without Git list and a folder's page show: one row per folder ("nogit:<path>") with
// its name over where it lies, the line once nothing was found, and the page's lines. Pure, so
// tested as a table.

#include "Tavrin/DesignKit/ListRow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::OhneGitRows {

std::vector<ListRow> rows(const QStringList& folders, bool searched, const QString& home);
// "changed 3 days ago", empty before the date is read.
QString when(const std::optional<QDateTime>& modified, const QDateTime& now);

} // namespace tavrin::OhneGitRows
