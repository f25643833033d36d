#pragma once

// One opened keypad: its output protocol (initialising, keeping awake, uploading key images)
// over one HID handle. Every command and every image piece is one output report of packet
// size + 1 bytes: the report ID 0, the payload, zero bytes. Key images are converted and kept
// per key until `flush` uploads them all and commits them. Failures throw TastrelError; nothing
// is retried. Used from one loop, one operation at a time.

#include "keypad-helper/Tastrel/HidLayer.h"
#include "keypad-helper/Tastrel/KeyImageFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <map>
#include <memory>

namespace tavrin::keypad {

class KeypadDevice {
public:
    // Reads feature report 1 on a handle of its own, then opens the handle the device keeps.
    // `protocolVersion` is 1 to 3; above 1 the packets are 1024 bytes, else 512.
    static KeypadDevice connect(HidLayer& hid, const HidDeviceInfo& device, int protocolVersion, int keyCount,
                                int encoderCount);

    // DIS and LIG, once: a failed initialisation is not repeated.
    void initialize();
    // initialize, then CONNECT.
    void keepAlive();
    // Converts `picture` for the key and keeps it until the next flush; nothing is sent.
    void setButtonImage(quint8 key, const KeyImageFormat& format, const QImage& picture);
    void writeImage(quint8 key, const QByteArray& bytes);
    // Uploads every kept image (BAT header, then its pieces) and commits with STP. The kept
    // images are gone afterwards, also when an upload failed.
    void flush();

    const QString& serialNumber() const { return m_serialNumber; }
    const QByteArray& path() const { return m_path; }
    const QString& featureText() const { return m_featureText; }
    int packetSize() const { return m_packetSize; }
    int keyCount() const { return m_keyCount; }
    int encoderCount() const { return m_encoderCount; }
    HidHandle& handle() { return *m_handle; }

private:
    KeypadDevice() = default;

    void sendImage(quint8 key, const QByteArray& bytes);
    void writeImageDataReports(const QByteArray& bytes);
    void writeExtendedData(QByteArray bytes);
    void writeData(const QByteArray& report);

    std::unique_ptr<HidHandle> m_handle;
    QByteArray m_path;
    QString m_serialNumber;
    QString m_featureText;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    int m_protocolVersion = 0;
    int m_keyCount = 0;
    int m_encoderCount = 0;
    int m_packetSize = 0;
    bool m_initialised = false;
    std::map<quint8, QByteArray> m_imageCache;
};

} // namespace tavrin::keypad
