/*
 * Creates a HID device through /dev/uhid, plays its hardware side and removes it again. The
 * constructor sends the descriptor and ids, and the destructor sends the matching destroy event.
 * In between nothing runs by itself: output reports are collected and feature reads answered only
 * while the caller is inside serve(), which passes each waiting event to handleEvent().
 */
#include "tests/keypad-helper/Uhid/UhidKeypad.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

namespace tavrin::test {

namespace {

// Vendor page 0xFFA0, usage 1: 512-byte input and 1024-byte output reports, no report IDs.
const unsigned char reportDescriptor[] = {
    0x06, 0xA0, 0xFF, // usage page 0xFFA0
    0x09, 0x01, // usage 1
    0xA1, 0x01, // collection (application)
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, // bytes
    0x96, 0x00, 0x02, 0x09, 0x01, 0x81, 0x02, // 512 input bytes
    0x96, 0x00, 0x04, 0x09, 0x01, 0x91, 0x02, // 1024 output bytes
    0x95, 0x13, 0x09, 0x01, 0xB1, 0x02, // 19 feature bytes
    0xC0, // end collection
};

bool send(int descriptor, const uhid_event& event)
{
    // One event has to go out in a single write of the whole struct; a shorter write counts as
    // failure.
    return ::write(descriptor, &event, sizeof event) == ssize_t(sizeof event);
}

} // namespace

UhidKeypad::UhidKeypad(const QString& serial)
{
    m_descriptor = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (m_descriptor < 0) {
        m_error = QStringLiteral("/dev/uhid: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Zeroing the event ends the strings below: the name is copied up to one byte short of its
    // field, the serial up to 63 bytes.
    uhid_event event{};
    event.type = UHID_CREATE2;
    std::strncpy(reinterpret_cast<char*>(event.u.create2.name), "Virtual N3", sizeof event.u.create2.name - 1);
    const QByteArray uniq = serial.toUtf8();
    std::memcpy(event.u.create2.uniq, uniq.constData(), std::min<std::size_t>(std::size_t(uniq.size()), 63));
    event.u.create2.rd_size = sizeof reportDescriptor;
    event.u.create2.bus = 0x03; // USB
    event.u.create2.vendor = 0x5548;
    event.u.create2.product = 0x1001;
    std::memcpy(event.u.create2.rd_data, reportDescriptor, sizeof reportDescriptor);
    if (!send(m_descriptor, event)) {
        // The message is built before close(), which may overwrite errno. Setting the descriptor
        // to -1 then makes created() false and lets the destructor do nothing.
        m_error = QStringLiteral("UHID_CREATE2: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

UhidKeypad::~UhidKeypad()
{
    if (m_descriptor < 0)
        return;
    uhid_event event{};
    event.type = UHID_DESTROY;
    send(m_descriptor, event);
    ::close(m_descriptor);
}

void UhidKeypad::serve(int waitMs)
{
    pollfd ready{m_descriptor, POLLIN, 0};
    while (::poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN)) {
        handleEvent();
        // Only the first poll waits; later ones take what is already queued and return at once.
        waitMs = 0;
    }
}

void UhidKeypad::handleEvent()
{
    uhid_event event{};
    if (::read(m_descriptor, &event, sizeof event) <= 0)
        return;
    if (event.type == UHID_OUTPUT) {
        m_outputs.append(QByteArray(reinterpret_cast<const char*>(event.u.output.data), event.u.output.size));
    } else if (event.type == UHID_GET_REPORT) {
        ++m_featureReads;
        uhid_event reply{};
        reply.type = UHID_GET_REPORT_REPLY;
        // The kernel matches the reply to its request by this id.
        reply.u.get_report_reply.id = event.u.get_report.id;
        reply.u.get_report_reply.err = 0;
        const char feature[] = "\x01N3 uhid 1.0";
        // Leaves out the literal's closing zero: 12 bytes go out, the report ID 1 and 11
        // characters.
        reply.u.get_report_reply.size = sizeof feature - 1;
        std::memcpy(reply.u.get_report_reply.data, feature, sizeof feature - 1);
        send(m_descriptor, reply);
    }
}

void UhidKeypad::sendInput(const QByteArray& report)
{
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = quint16(report.size());
    std::memcpy(event.u.input2.data, report.constData(), std::size_t(report.size()));
    send(m_descriptor, event);
}

} // namespace tavrin::test
