#pragma once

// Which HID interfaces are a keypad: usage page, usage, vendor id and product id.

#include "keypad-helper/Tastrel/HidDeviceInfo.h"

namespace tavrin::keypad {

struct KeypadMatch {
    quint16 usagePage = 0;
    quint16 usage = 0;
    quint16 vendorId = 0;
    quint16 productId = 0;

    bool matches(const HidDeviceInfo& device) const
    {
        return device.usagePage == usagePage && device.usage == usage && device.vendorId == vendorId
            && device.productId == productId;
    }
};

// The N3's control interface.
inline constexpr KeypadMatch n3Match{0xFFA0, 0x0001, 0x5548, 0x1001};

} // namespace tavrin::keypad
