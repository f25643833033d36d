/*
 * Turns the fake keypad's hex trace back into raw reports, and builds the command and input
 * reports that a flow compares or plays.
 */
#include "tests/Tavrin/Display/Keypad/KeypadTrace.h"

#include <QFile>

namespace tavrin::test {

QList<QByteArray> writtenReports(const QString& tracePath)
{
    QFile trace(tracePath);
    QList<QByteArray> reports;
    if (!trace.open(QIODevice::ReadOnly))
        return reports;
    for (const QByteArray& entry : trace.readAll().split('\n'))
        if (entry.startsWith("write "))
            reports << QByteArray::fromHex(entry.mid(6));
    return reports;
}

QByteArray keypadCommand(const char* hex)
{
    return QByteArray::fromHex(QByteArray("004352540000") + hex).leftJustified(1025, '\0');
}

QByteArray keypadInput(uchar code, uchar state)
{
    // The literal holds zero bytes, so its length is given; 9 + 2 + 501 makes 512 bytes.
    QByteArray bytes("ACK\0\0\0\0\0\0", 9);
    bytes.append(char(code));
    bytes.append(char(state));
    bytes.append(QByteArray(501, '\0'));
    return bytes;
}

} // namespace tavrin::test
