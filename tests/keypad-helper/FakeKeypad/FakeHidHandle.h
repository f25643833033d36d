/*
 * Declares the handle that the fake layer returns from a successful open, which traces its calls
 * into state shared with that layer.
 */
#pragma once

// One opened interface of the fake keypad (FakeHidLayer).

#include "keypad-helper/Tastrel/HidHandle.h"
#include "tests/keypad-helper/FakeKeypad/FakeHidLayer.h"

namespace tavrin::test {

class FakeHidHandle final : public keypad::HidHandle {
public:
    FakeHidHandle(std::shared_ptr<FakeKeypadState> state, QByteArray path);
    ~FakeHidHandle() override;
    // The destructor traces a close, so a copy would add a second one for a single open.
    FakeHidHandle(const FakeHidHandle&) = delete;
    FakeHidHandle& operator=(const FakeHidHandle&) = delete;

    QByteArray featureReport(quint8 reportId, int size) override;
    void write(const QByteArray& report) override;
    int read(unsigned char* buffer, int capacity, int timeoutMs) override;

private:
    std::shared_ptr<FakeKeypadState> m_state;
    QByteArray m_path;
};

} // namespace tavrin::test
