#pragma once

// The global shortcut that opens the application, kept in the configuration's "appHotKey".

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct AppHotKey {
    quint32 keyCode = 40; // macOS virtual key code (40 = K)
    quint32 modifiers = 2304; // Carbon mask: command 0x100, shift 0x200, option 0x800, control 0x1000
    QString label = QStringLiteral("⌥⌘K");

    // All three keys required; throws json::DecodeError.
    static AppHotKey fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const AppHotKey&) const = default;
};

} // namespace tavrin
