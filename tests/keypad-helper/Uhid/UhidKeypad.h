#pragma once

// A virtual N3 made by the kernel's uhid driver: a hidraw node with the keypad's vendor and
// product ids, usage page 0xFFA0, usage 1 and a serial number, whose feature report 1 this
// object answers, whose output reports it collects and into which it plays input reports.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavrin::test {

class UhidKeypad {
public:
    // Opens /dev/uhid and creates the device; error() says why when that failed.
    explicit UhidKeypad(const QString& serial);
    ~UhidKeypad();
    UhidKeypad(const UhidKeypad&) = delete;
    UhidKeypad& operator=(const UhidKeypad&) = delete;

    bool created() const { return m_descriptor >= 0; }
    const QString& error() const { return m_error; }

    // Handles the kernel's events for up to `waitMs` (answers feature reads, keeps outputs).
    void serve(int waitMs);
    void sendInput(const QByteArray& report);
    const QList<QByteArray>& outputs() const { return m_outputs; }
    int featureReads() const { return m_featureReads; }

private:
    void handleEvent();

    int m_descriptor = -1;
    QString m_error;
    QList<QByteArray> m_outputs;
    int m_featureReads = 0;
};

} // namespace tavrin::test
