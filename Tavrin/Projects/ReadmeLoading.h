#pragma once

// Reads a project's README on the I/O pool, so that the report's README tab never waits on
// the disk on the GUI thread. Absent when the folder holds no readable, non-empty README.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tavrin::ReadmeLoading {

QCoro::Task<std::optional<QString>> load(QString folder);

} // namespace tavrin::ReadmeLoading
