#pragma once

// hidapi on its hidraw backend. hidapi is initialised at the first call and released with the
// object. The keypad's hidraw node must be readable and writable by the user (the udev rule
// installed with the helper); otherwise opening fails with the node's permission error.

#include "keypad-helper/Tastrel/HidLayer.h"

namespace tavrin::keypad {

class HidapiLayer final : public HidLayer {
public:
    HidapiLayer() = default;
    ~HidapiLayer() override;
    HidapiLayer(const HidapiLayer&) = delete;
    HidapiLayer& operator=(const HidapiLayer&) = delete;

    std::vector<HidDeviceInfo> devices() override;
    std::unique_ptr<HidHandle> open(const QByteArray& path) override;

private:
    void initialise();

    bool m_initialised = false;
};

} // namespace tavrin::keypad
