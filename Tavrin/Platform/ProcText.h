#pragma once

// Reads a small kernel text file such as /proc/meminfo whole. Such files report a size of 0,
// so they are read to the end rather than by their size.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::ProcText {

std::optional<QByteArray> read(const QString& path);

} // namespace tavrin::ProcText
