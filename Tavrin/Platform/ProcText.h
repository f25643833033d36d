#pragma once

// Reads a small kernel text file such as /proc/meminfo whole, through the one bounded reader:
// such files report a size of 0, so they are read to the end, never past files::cap::kernelText,
// and only when they are regular files. Absent when missing, refused or not readable.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::ProcText {

std::optional<QByteArray> read(const QString& path);

} // namespace tavrin::ProcText
