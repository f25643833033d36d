#pragma once

// A keypad that plays a script and tells its trace every call, byte for byte:
//   "open <path>", "feature <id> <size>", "write <hex of the whole report>", "close <path>".
// A read with nothing left to play calls `idle` with its time-out (the caller's clock or wait)
// and returns no bytes.

#include "keypad-helper/Tastrel/HidLayer.h"
#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"

#include <chrono>
#include <functional>
#include <optional>

namespace tavrin::test {

struct FakeKeypadState {
    FakeKeypadScript script;
    std::function<void(const QByteArray& entry)> trace;
    std::function<void(int timeoutMs)> idle;
    int writes = 0;
    int listings = 0;
    // When the last paced input report was played; none yet.
    std::optional<std::chrono::steady_clock::time_point> lastPlayed;
};

class FakeHidLayer final : public keypad::HidLayer {
public:
    explicit FakeHidLayer(std::shared_ptr<FakeKeypadState> state) : m_state(std::move(state)) {}

    std::vector<keypad::HidDeviceInfo> devices() override;
    std::unique_ptr<keypad::HidHandle> open(const QByteArray& path) override;

private:
    std::shared_ptr<FakeKeypadState> m_state;
};

} // namespace tavrin::test
