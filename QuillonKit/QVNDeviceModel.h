#pragma once

// The device facts a report carries, from raw machine facts: the device snapshot's rules, the
// table of phone model identifiers and their marketing names, and this machine's own facts
// (QSysInfo and the firmware's DMI values). Any thread.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVersionNumber>

#include <optional>

namespace tavrin::quillon {

struct QVNDeviceModel {
    // The device snapshot: "platform", "os", "manufacturer", "capturedAt" always; "osVersion",
    // "model", "modelId" and "locale" when they hold more than white space. A model that is
    // missing falls back to the identifier, which is then not repeated as "modelId".
    static QMap<QString, QString>
    reportDevice(const QString& platform, const QString& os, const std::optional<QString>& osVersion,
                 const std::optional<QString>& model, const std::optional<QString>& modelId,
                 const std::optional<QString>& locale, const QString& manufacturer, const QDateTime& capturedAt);
    // A phone model identifier's marketing name, matched exactly.
    static std::optional<QString> marketingName(const QString& identifier);

    // The machine's model identifier: "SIMULATOR_MODEL_IDENTIFIER" when set, else the firmware's
    // product name.
    static std::optional<QString> hardwareId();
    // "SIMULATOR_DEVICE_NAME" when set, else the table's name of the identifier.
    static std::optional<QString> modelName(const std::optional<QString>& identifier);
    // The maker the firmware names; "unknown" when it names none.
    static QString manufacturer();
    // Major "." minor, and "." patch when it is 1 or more.
    static QString osVersion(const QVersionNumber& version);
    static QString osVersion();

    // A DMI value as the firmware stores it: the first line, trimmed, invalid UTF-8 replaced;
    // absent when nothing is left.
    static std::optional<QString> dmiValue(const QByteArray& bytes);
    // The DMI value `name` under `folder` (the system's /sys/class/dmi/id), read bounded.
    static std::optional<QString> readDmi(const QString& name,
                                          const QString& folder = QStringLiteral("/sys/class/dmi/id"));
};

} // namespace tavrin::quillon
