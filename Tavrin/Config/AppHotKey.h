#pragma once

// The global shortcut that opens the application, kept in the configuration's "appHotKey".

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct AppHotKey {
    quint32 keyCode = 40; // macOS virtual key code (40 = K)
    quint32 modifiers = 2304; // Carbon mask: command 0x100, shift 0x200, option 0x800, control 0x1000
    QString label = QStringLiteral("⌥⌘K");

    // The shortcut a key press makes: the Mac key code, a Carbon modifier mask (other bits are
    // ignored) and the key's characters without modifiers. The label puts the modifier symbols
    // in the order ⌃⌥⇧⌘, then the key's name (a named key such as "Space" or "F5", else the
    // characters in upper case). None without command, control or option, or without a name.
    static std::optional<AppHotKey> from(quint32 keyCode, quint32 modifiers, const std::optional<QString>& characters);

    // All three keys required; throws json::DecodeError.
    static AppHotKey fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const AppHotKey&) const = default;
};

} // namespace tavrin
