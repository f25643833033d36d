/*
 * Lists and opens the scripted interfaces, handing its own state to each handle so that all of
 * them play from one script and one trace.
 */
#include "tests/keypad-helper/FakeKeypad/FakeHidLayer.h"

#include "keypad-helper/Tastrel/HidFailure.h"
#include "tests/keypad-helper/FakeKeypad/FakeHidHandle.h"

namespace tavrin::test {

std::vector<keypad::HidDeviceInfo> FakeHidLayer::devices()
{
    const FakeKeypadScript& script = m_state->script;
    return ++m_state->listings > 1 && script.relisted ? *script.relisted : script.devices;
}

std::unique_ptr<keypad::HidHandle> FakeHidLayer::open(const QByteArray& path)
{
    // Checked before tracing, so a refused open leaves no "open" entry.
    if (m_state->script.openFailures.contains(path))
        throw keypad::HidFailure(m_state->script.openFailures.value(path));
    m_state->trace("open " + path);
    return std::make_unique<FakeHidHandle>(m_state, path);
}

} // namespace tavrin::test
