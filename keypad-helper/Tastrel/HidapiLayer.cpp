/*
 * Lists and opens HID interfaces through hidapi. Both calls initialise the library first, and the
 * destructor releases it if that succeeded. Failures to initialise or open become HidFailure with
 * hidapi's global message, as there is no device handle yet to ask.
 */
#include "keypad-helper/Tastrel/HidapiLayer.h"

#include "keypad-helper/Tastrel/HidFailure.h"
#include "keypad-helper/Tastrel/HidapiHandle.h"

#include <hidapi/hidapi.h>

namespace tavrin::keypad {

namespace {

// hidapi's own message names the operation and the node ("Failed to open a device with path
// '/dev/hidraw3': Permission denied"); `operation` stands in when it has none.
QString globalError(const QString& operation)
{
    const wchar_t* message = hid_error(nullptr);
    const QString text = message ? QString::fromWCharArray(message) : QString();
    return text.isEmpty() ? operation + QStringLiteral(" failed") : text;
}

} // namespace

HidapiLayer::~HidapiLayer()
{
    if (m_initialised)
        hid_exit();
}

void HidapiLayer::initialise()
{
    if (m_initialised)
        return;
    if (hid_init() != 0)
        throw HidFailure(globalError(QStringLiteral("hid_init")));
    // Set only after success: a failed hid_init is tried again at the next call.
    m_initialised = true;
}

std::vector<HidDeviceInfo> HidapiLayer::devices()
{
    initialise();
    std::vector<HidDeviceInfo> found;
    // Zero for vendor and product matches every device; a null result gives an empty list.
    hid_device_info* all = hid_enumerate(0, 0);
    for (const hid_device_info* info = all; info; info = info->next) {
        HidDeviceInfo device;
        device.path = QByteArray(info->path);
        device.vendorId = info->vendor_id;
        device.productId = info->product_id;
        device.usagePage = info->usage_page;
        device.usage = info->usage;
        if (info->serial_number)
            device.serialNumber = QString::fromWCharArray(info->serial_number);
        found.push_back(device);
    }
    // The strings were copied above, so nothing in the result points into the freed list.
    hid_free_enumeration(all);
    return found;
}

std::unique_ptr<HidHandle> HidapiLayer::open(const QByteArray& path)
{
    initialise();
    hid_device* device = hid_open_path(path.constData());
    if (!device)
        throw HidFailure(globalError(QStringLiteral("opening ") + QString::fromUtf8(path)));
    return std::make_unique<HidapiHandle>(device);
}

} // namespace tavrin::keypad
