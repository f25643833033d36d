/*
 * Start-up connects the first matching keypad and picks the handle to read from; each turn then
 * serves the queue, the input and the keep-alive in that order. The device must be connected
 * before the input is opened, because the input is chosen by the connected device's serial number
 * and path. The read is also what paces the loop, since taking a line does not wait.
 */
#include "keypad-helper/src/HelperLoop.h"

#include "keypad-helper/Tastrel/KeypadMatch.h"
#include "keypad-helper/src/FrameLine.h"
#include "keypad-helper/src/HelperError.h"
#include "keypad-helper/src/InputReport.h"
#include "keypad-helper/src/KeyPicture.h"

#include <algorithm>

namespace tavrin::keypad {

namespace {

constexpr int protocolVersion = 3;
constexpr int keyCount = 9;
constexpr int encoderCount = 3;
constexpr int screenKeys = 6;

std::vector<HidDeviceInfo> matching(const std::vector<HidDeviceInfo>& devices, const KeypadMatch& match)
{
    std::vector<HidDeviceInfo> found;
    // Keeps the listing order and adds a repeated device once, so the front is the first match
    // listed.
    for (const HidDeviceInfo& device : devices)
        if (match.matches(device) && std::find(found.begin(), found.end(), device) == found.end())
            found.push_back(device);
    return found;
}

} // namespace

HelperLoop::HelperLoop(HidLayer& hid, LineQueue& lines, OutputLines& output, Clock clock)
    : m_hid(hid), m_lines(lines), m_output(output), m_clock(std::move(clock))
{
}

void HelperLoop::run()
{
    start();
    while (turn()) {}
}

void HelperLoop::start()
{
    const std::vector<HidDeviceInfo> keypads = matching(m_hid.devices(), n3Match);
    if (keypads.empty())
        throw HelperError(QStringLiteral("N3 not found"));
    m_device.emplace(KeypadDevice::connect(m_hid, keypads.front(), protocolVersion, keyCount, encoderCount));
    m_device->keepAlive();
    m_input = &openInput();
    m_output.connected();
    m_lastKeepAlive = m_clock();
    m_buffer.fill(0);
}

// The interface with the keypad's serial number. Where that is the node the device already
// holds open, its handle serves the input too: one handle per interface.
HidHandle& HelperLoop::openInput()
{
    // The devices are listed again after connecting, and the first match with the same serial
    // number serves the input.
    for (const HidDeviceInfo& device : m_hid.devices()) {
        if (!n3Match.matches(device) || device.serialNumber != m_device->serialNumber())
            continue;
        if (device.path == m_device->path())
            return m_device->handle();
        m_ownInput = m_hid.open(device.path);
        return *m_ownInput;
    }
    throw HelperError(QStringLiteral("N3 input not found"));
}

bool HelperLoop::turn()
{
    // Closed and Failed come only once the queued lines are taken, so a last frame is still
    // rendered. Empty falls through to the input and the keep-alive.
    LineQueue::Taken taken = m_lines.tryTake();
    if (taken.state == LineQueue::State::Closed)
        return false;
    if (taken.state == LineQueue::State::Failed)
        throw HelperError(QString::fromUtf8(taken.line));
    if (taken.state == LineQueue::State::Line)
        handle(taken.line);
    readInput();
    keepAliveWhenDue();
    return true;
}

void HelperLoop::handle(const QByteArray& line)
{
    const std::optional<QStringList> images = frameImages(line);
    // A line that is no frame, or a frame without exactly six images, is dropped without a
    // "rendered".
    if (images && images->size() == screenKeys)
        render(*images);
}

void HelperLoop::render(const QStringList& images)
{
    // A picture that cannot be decoded throws here, before the flush and the answer, so "rendered"
    // stands for all six keys.
    for (int key = 0; key < screenKeys; ++key)
        m_device->setButtonImage(quint8(key), n3KeyFormat, decodeKeyPicture(images.at(key)));
    m_device->flush();
    m_output.rendered();
}

void HelperLoop::readInput()
{
    const std::chrono::milliseconds until = m_clock() + readTimeout;
    int count = 0;
    // The conditions for giving up are tested after a read, so each turn reads at least once and
    // steady frames cannot starve the input.
    while ((count = m_input->read(m_buffer.data(), int(m_buffer.size()), readSliceMs)) <= 0) {
        if (m_lines.ready() || m_clock() >= until)
            return;
    }
    if (const std::optional<InputEvent> event = report(m_buffer.data(), count))
        m_output.input(*event);
}

void HelperLoop::keepAliveWhenDue()
{
    // At exactly 10000 ms nothing is sent yet; at 10001 ms it is.
    if (m_clock() - m_lastKeepAlive <= keepAlivePeriod)
        return;
    m_device->keepAlive();
    m_lastKeepAlive = m_clock();
}

} // namespace tavrin::keypad
