#pragma once

// What the fake keypad of the helper's test build saw: the output reports of its trace file,
// whole, and the input reports it can play.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavrin::test {

// The "write <hex>" entries of the trace, in the order sent.
QList<QByteArray> writtenReports(const QString& tracePath);
// A command report as the keypad's protocol spells it after its "CRT" prefix, padded to 1025 bytes.
QByteArray keypadCommand(const char* hex);
// An input report: `code` names the control, `state` 1 a press.
QByteArray keypadInput(uchar code, uchar state);

} // namespace tavrin::test
