#pragma once

// One opened HID interface. It serves both directions: the helper sends its output reports
// and reads the input reports through the same handle. Every call throws HidFailure.

#include <QByteArray>

namespace tavrin::keypad {

class HidHandle {
public:
    virtual ~HidHandle() = default;

    // Feature report `reportId` into a buffer of `size` bytes whose first byte is the report ID;
    // the bytes the device returned.
    virtual QByteArray featureReport(quint8 reportId, int size) = 0;
    // One output report; the first byte is the report ID.
    virtual void write(const QByteArray& report) = 0;
    // One input report into `buffer`, waiting at most `timeoutMs`; the byte count, 0 when none came.
    virtual int read(unsigned char* buffer, int capacity, int timeoutMs) = 0;
};

} // namespace tavrin::keypad
