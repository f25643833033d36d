#pragma once

// The HID access the keypad needs: the attached interfaces with their usages and serial
// numbers, and opening one by its path. The helper runs on hidapi's hidraw backend; tests put a
// recording fake in its place. Every call throws HidFailure.

#include "keypad-helper/Tastrel/HidDeviceInfo.h"
#include "keypad-helper/Tastrel/HidHandle.h"

#include <memory>
#include <vector>

namespace tavrin::keypad {

class HidLayer {
public:
    virtual ~HidLayer() = default;

    virtual std::vector<HidDeviceInfo> devices() = 0;
    // For reading and writing.
    virtual std::unique_ptr<HidHandle> open(const QByteArray& path) = 0;
};

} // namespace tavrin::keypad
