// The helper's test build: the fake keypad in place of hidapi. It plays the script in the file
// TAVRIN_FAKE_KEYPAD and appends its trace to the file TAVRIN_FAKE_KEYPAD_TRACE, one entry a
// line, written at once so that the trace is whole however the helper ends.

#include "keypad-helper/src/KeypadPlatform.h"
#include "tests/keypad-helper/FakeKeypad/FakeHidLayer.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tavrin::keypad {

KeypadPlatform openKeypadPlatform()
{
    auto state = std::make_shared<test::FakeKeypadState>();
    QFile script(qEnvironmentVariable("TAVRIN_FAKE_KEYPAD"));
    if (script.open(QIODevice::ReadOnly))
        state->script = test::FakeKeypadScript::parse(script.readAll());
    const QByteArray tracePath = qEnvironmentVariable("TAVRIN_FAKE_KEYPAD_TRACE").toLocal8Bit();
    const int trace = ::open(tracePath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    state->trace = [trace](const QByteArray& entry) {
        const QByteArray line = entry + '\n';
        [[maybe_unused]] const ssize_t written = ::write(trace, line.constData(), std::size_t(line.size()));
    };
    // A real device's read waits for its time-out when no report comes.
    state->idle = [](int timeoutMs) { ::poll(nullptr, 0, timeoutMs); };
    return {std::make_unique<test::FakeHidLayer>(state), [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
            }};
}

} // namespace tavrin::keypad
