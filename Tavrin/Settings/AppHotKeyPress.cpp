#include "Tavrin/Settings/AppHotKeyPress.h"

#include "Tavrin/Platform/HotKeyKeys.h"
#include "Tavrin/Settings/SettingsTexts.h"

namespace tavrin::appHotKeyPress {

namespace {

constexpr quint32 escapeKeyCode = 53;
// Ctrl+Shift+M, registered by the application shell.
constexpr quint32 captureKeyCode = 46;
constexpr quint32 captureModifiers = 768;

// The character the key types without Shift, upper-cased; Latin-1 keysyms equal their character.
QString typedName(quint32 macKeyCode)
{
    const auto keysym = HotKeyKeys::keysymOf(macKeyCode);
    if (!keysym || *keysym > 0xff)
        return {};
    return QString(QChar(char16_t(*keysym))).toUpper().trimmed();
}

bool isModifierKey(quint32 keysym)
{
    return (keysym >= 0xffe1 && keysym <= 0xffee) // Shift_L … Hyper_R
        || (keysym >= 0xfe01 && keysym <= 0xfe13) // ISO level shifts and locks
        || keysym == 0xff7e; // Mode_switch
}

} // namespace

std::optional<AppHotKey> shortcutOf(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    // Qt's Ctrl, Alt and Super stand for the stored command, option and control (HotKeyKeys.h);
    // AppHotKey::from puts the symbols in the fixed order whatever order the keys were pressed in.
    quint32 mask = 0;
    const auto add = [&](Qt::KeyboardModifier held, quint32 bit) {
        if (modifiers.testFlag(held))
            mask |= bit;
    };
    add(Qt::MetaModifier, 0x1000);
    add(Qt::AltModifier, 0x800);
    add(Qt::ShiftModifier, 0x200);
    add(Qt::ControlModifier, 0x100);
    const auto keyCode = HotKeyKeys::macKeyCodeOf(keysym);
    if (!keyCode)
        return std::nullopt;
    // Named keys (Space, arrows, F-keys) get their name from AppHotKey::from.
    return AppHotKey::from(*keyCode, mask, typedName(*keyCode));
}

Reading read(quint32 keysym, Qt::KeyboardModifiers modifiers)
{
    if (HotKeyKeys::macKeyCodeOf(keysym) == escapeKeyCode)
        return {Reading::Kind::cancel, {}};
    if (isModifierKey(keysym))
        return {Reading::Kind::modifierAlone, {}};
    const auto key = shortcutOf(keysym, modifiers);
    if (!key)
        return {Reading::Kind::needsModifier, {}};
    if (key->keyCode == captureKeyCode && key->modifiers == captureModifiers)
        return {Reading::Kind::capture, *key};
    return {Reading::Kind::shortcut, *key};
}

QString needsModifierText()
{
    return QStringLiteral("It needs Ctrl, Alt or Super.");
}

QString captureText(const AppHotKey& key)
{
    return settingsTexts::hotKeyShown(key, true) + QStringLiteral(" is the capture shortcut. Choose other keys.");
}

QString takenText(const AppHotKey& key)
{
    return QStringLiteral("Another app already uses ") + settingsTexts::hotKeyShown(key, true)
        + QStringLiteral(". Choose other keys.");
}

QString explanation()
{
    return QStringLiteral("Pressed again while Tavrin is in front, it hides Tavrin. It needs Ctrl, Alt or Super. "
                          "Ctrl+Shift+M stays the capture shortcut.");
}

} // namespace tavrin::appHotKeyPress
