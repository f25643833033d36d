/*
 * Owns one hidapi device pointer: the destructor closes it, and copying is barred because two
 * owners would close it twice.
 */
#pragma once

// A hidapi device handle (hidraw backend); closed with the object.

#include "keypad-helper/Tastrel/HidHandle.h"

struct hid_device_;

namespace tavrin::keypad {

class HidapiHandle final : public HidHandle {
public:
    // Takes ownership, so the caller must not close the pointer itself.
    explicit HidapiHandle(hid_device_* device) : m_device(device) {}
    ~HidapiHandle() override;
    HidapiHandle(const HidapiHandle&) = delete;
    HidapiHandle& operator=(const HidapiHandle&) = delete;

    QByteArray featureReport(quint8 reportId, int size) override;
    void write(const QByteArray& report) override;
    int read(unsigned char* buffer, int capacity, int timeoutMs) override;

private:
    [[noreturn]] void fail(const char* operation) const;

    hid_device_* m_device;
};

} // namespace tavrin::keypad
