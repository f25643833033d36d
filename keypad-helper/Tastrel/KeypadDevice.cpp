/*
 * Drives one keypad by building commands and image pieces as byte arrays, padding them to full
 * reports and writing them to the handle. Images wait in a map by key until a flush sends them.
 * Public operations that send, and setButtonImage, initialise the device first. HID failures are
 * rethrown as TastrelError.
 */
#include "keypad-helper/Tastrel/KeypadDevice.h"

#include "keypad-helper/Tastrel/HidFailure.h"
#include "keypad-helper/Tastrel/KeyImageConversion.h"
#include "keypad-helper/Tastrel/TastrelError.h"

#include <cassert>

namespace tavrin::keypad {

namespace {

constexpr int featureReportId = 1;
constexpr int featureReportSize = 20;

// Every command starts with the report ID 0, "CRT" and two zero bytes.
QByteArray command(const char* name, int zeros = 0)
{
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    return QByteArray("\0CRT\0\0", 6) + name + QByteArray(zeros, '\0');
}

template <typename Call>
auto hidCall(Call&& call)
{
    try {
        return call();
    } catch (const HidFailure& failure) {
        throw TastrelError::hid(QString::fromUtf8(failure.what()));
    }
}

} // namespace

KeypadDevice KeypadDevice::connect(HidLayer& hid, const HidDeviceInfo& device, int protocolVersion, int keyCount,
                                   int encoderCount)
{
    assert(protocolVersion >= 1 && protocolVersion <= 3);
    KeypadDevice opened;
    // The probe handle closes when the lambda returns, before the lasting handle is opened.
    const QByteArray feature = hidCall([&] {
        const std::unique_ptr<HidHandle> probe = hid.open(device.path);
        return probe->featureReport(featureReportId, featureReportSize);
    });
    opened.m_featureText = QString::fromUtf8(feature);
    if (!device.serialNumber)
        throw TastrelError::invalidDevice();
    opened.m_serialNumber = *device.serialNumber;
    opened.m_handle = hidCall([&] { return hid.open(device.path); });
    opened.m_path = device.path;
    opened.m_vendorId = device.vendorId;
    opened.m_productId = device.productId;
    opened.m_protocolVersion = protocolVersion;
    opened.m_keyCount = keyCount;
    opened.m_encoderCount = encoderCount;
    opened.m_packetSize = protocolVersion > 1 ? 1024 : 512;
    return opened;
}

void KeypadDevice::initialize()
{
    if (m_initialised)
        return;
    // Set before the writes, so it stays set when one of them throws.
    m_initialised = true;
    writeExtendedData(command("DIS"));
    writeExtendedData(command("LIG", 4));
}

void KeypadDevice::keepAlive()
{
    initialize();
    writeExtendedData(command("CONNECT"));
}

void KeypadDevice::setButtonImage(quint8 key, const KeyImageFormat& format, const QImage& picture)
{
    initialize();
    writeImage(key, convertKeyImage(format, picture));
}

void KeypadDevice::writeImage(quint8 key, const QByteArray& bytes)
{
    // A second image for the same key replaces the first; only the last is sent.
    m_imageCache[key] = bytes;
}

void KeypadDevice::flush()
{
    initialize();
    std::map<quint8, QByteArray> images;
    // Emptying the cache before sending means a throw leaves no old images behind; it also skips
    // the commit below.
    images.swap(m_imageCache);
    for (const auto& [key, bytes] : images)
        sendImage(key, bytes);
    writeExtendedData(command("STP"));
}

void KeypadDevice::sendImage(quint8 key, const QByteArray& bytes)
{
    // The length field has 16 bits; a 60 × 60 JPEG is far below that.
    assert(bytes.size() <= 0xFFFF);
    QByteArray header = command("BAT", 2);
    // High byte first: 3000 bytes give 0x0B, 0xB8. Keys count from 0 here and from 1 in the
    // report.
    header.append(char((bytes.size() >> 8) & 0xFF));
    header.append(char(bytes.size() & 0xFF));
    header.append(char(key + 1));
    writeExtendedData(header);
    writeImageDataReports(bytes);
}

void KeypadDevice::writeImageDataReports(const QByteArray& bytes)
{
    // With 1024-byte packets, 3000 bytes go out as 1024, 1024 and 952; empty input sends no piece.
    for (qsizetype at = 0; at < bytes.size(); at += m_packetSize) {
        QByteArray report(1, '\0');
        report.append(bytes.mid(at, m_packetSize));
        writeExtendedData(report);
    }
}

void KeypadDevice::writeExtendedData(QByteArray bytes)
{
    // The extra byte is the report ID. Shorter reports are filled with zeros; longer ones pass
    // unchanged.
    if (bytes.size() < m_packetSize + 1)
        bytes.append(QByteArray(m_packetSize + 1 - bytes.size(), '\0'));
    writeData(bytes);
}

void KeypadDevice::writeData(const QByteArray& report)
{
    hidCall([&] { m_handle->write(report); });
}

} // namespace tavrin::keypad
