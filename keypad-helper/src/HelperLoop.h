#pragma once

// The helper's one task: find, open and initialise the keypad, say "connected", then turn until
// the line queue is closed and empty. Each turn handles at most one line (a frame is converted,
// uploaded and answered with "rendered"), reads one input report with a wait of 100 ms and
// keeps the keypad awake once more than 10 s have passed since the last keep-alive. The read
// waits in slices and gives the turn back as soon as a line waits, so that a frame is taken
// within a slice rather than after the whole 100 ms. Every
// failure is thrown (HelperError, TastrelError, HidFailure) and ends the helper, an input the
// reader failed on too.

#include "keypad-helper/Tastrel/HidLayer.h"
#include "keypad-helper/Tastrel/KeypadDevice.h"
#include "keypad-helper/src/LineQueue.h"
#include "keypad-helper/src/OutputLines.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace tavrin::keypad {

class HelperLoop {
public:
    using Clock = std::function<std::chrono::milliseconds()>; // monotonic

    static constexpr std::chrono::milliseconds readTimeout{100};
    static constexpr int readSliceMs = 10;
    static constexpr std::chrono::milliseconds keepAlivePeriod{10000};

    HelperLoop(HidLayer& hid, LineQueue& lines, OutputLines& output, Clock clock);

    void run();

private:
    void start();
    HidHandle& openInput();
    // False once the queue is closed and empty.
    bool turn();
    void handle(const QByteArray& line);
    void render(const QStringList& images);
    void readInput();
    void keepAliveWhenDue();

    HidLayer& m_hid;
    LineQueue& m_lines;
    OutputLines& m_output;
    Clock m_clock;
    std::optional<KeypadDevice> m_device;
    std::unique_ptr<HidHandle> m_ownInput; // only when the input interface is another node
    HidHandle* m_input = nullptr;
    std::chrono::milliseconds m_lastKeepAlive{0};
    std::array<unsigned char, 512> m_buffer{};
};

} // namespace tavrin::keypad
