#pragma once

// Call stacks as text, one frame per line, and the lines of a stack text that count.

#include <QString>
#include <QStringList>

namespace tavrin::runapp {

// The most frames a stack text holds.
inline constexpr int maxStackFrames = 64;

// The frames of the calling thread, as the C library names them, joined with "\n".
QString currentStackText();

// The lines of `stackText` that hold more than spaces and tabs, untrimmed: what the loggers show.
QStringList keptStackLines(const QString& stackText);
// The lines that hold more than Unicode space separators and tabs, untrimmed: what the bucket's
// hash reads.
QStringList hashedStackLines(const QString& stackText);

} // namespace tavrin::runapp
