#pragma once

// One attached HID interface as the keypad's HID layer lists it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::keypad {

struct HidDeviceInfo {
    QByteArray path; // opens the interface (a hidraw node)
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    std::optional<QString> serialNumber; // absent when the device reports none

    bool operator==(const HidDeviceInfo&) const = default;
};

} // namespace tavrin::keypad
