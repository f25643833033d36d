/*
 * Passes feature, output and input reports to one open hidapi device and turns each negative
 * return into a HidFailure through the shared fail.
 */
#include "keypad-helper/Tastrel/HidapiHandle.h"

#include "keypad-helper/Tastrel/HidFailure.h"

#include <hidapi/hidapi.h>

namespace tavrin::keypad {

HidapiHandle::~HidapiHandle()
{
    hid_close(m_device);
}

QByteArray HidapiHandle::featureReport(quint8 reportId, int size)
{
    QByteArray buffer(size, '\0');
    buffer[0] = char(reportId);
    const int count = hid_get_feature_report(m_device, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    if (count < 0)
        fail("feature report");
    // The device may return fewer bytes than asked for; cutting the zero tail leaves only what
    // arrived.
    buffer.truncate(count);
    return buffer;
}

void HidapiHandle::write(const QByteArray& report)
{
    if (hid_write(m_device, reinterpret_cast<const unsigned char*>(report.constData()), std::size_t(report.size())) < 0)
        fail("output report");
}

int HidapiHandle::read(unsigned char* buffer, int capacity, int timeoutMs)
{
    const int count = hid_read_timeout(m_device, buffer, std::size_t(capacity), timeoutMs);
    if (count < 0)
        fail("input report");
    return count;
}

void HidapiHandle::fail(const char* operation) const
{
    // Read straight after the failed call, since a later hidapi call on the device may replace the
    // message; it can be null.
    const wchar_t* message = hid_error(m_device);
    throw HidFailure(QString::fromLatin1(operation) + QStringLiteral(": ")
                     + (message ? QString::fromWCharArray(message) : QStringLiteral("unknown error")));
}

} // namespace tavrin::keypad
