#include "Tavrin/Settings/AppHotKeyPress.h"

#include "Tavrin/Platform/HotKeyKeys.h"
#include "Tavrin/Settings/SettingsTexts.h"

#include <QHash>

namespace tavrin::appHotKeyPress {

namespace {

constexpr quint32 escapeKeyCode = 53;
// Ctrl+Shift+M, registered by the application shell.
constexpr quint32 captureKeyCode = 46;
constexpr quint32 captureModifiers = 768;

// Keys whose name is not the character they type.
QString keyName(quint32 macKeyCode)
{
    static const QHash<quint32, QString> names{
        {49, QStringLiteral("Space")}, {36, QStringLiteral("↩")},  {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},     {117, QStringLiteral("⌦")}, {123, QStringLiteral("←")},
        {124, QStringLiteral("→")},    {125, QStringLiteral("↓")}, {126, QStringLiteral("↑")},
        {115, QStringLiteral("↖")},    {119, QStringLiteral("↘")}, {116, QStringLiteral("⇞")},
        {121, QStringLiteral("⇟")},    {122, QStringLiteral("F1")}, {120, QStringLiteral("F2")},
        {99, QStringLiteral("F3")},    {118, QStringLiteral("F4")}, {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},    {98, QStringLiteral("F7")},  {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},   {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")}};
    return names.value(macKeyCode);
}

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
    // the symbols go in the fixed order ⌃⌥⇧⌘ whatever order the keys were pressed in.
    QString prefix;
    quint32 mask = 0;
    const auto add = [&](Qt::KeyboardModifier held, QChar symbol, quint32 bit) {
        if (modifiers.testFlag(held)) {
            prefix += symbol;
            mask |= bit;
        }
    };
    add(Qt::MetaModifier, u'⌃', 0x1000);
    add(Qt::AltModifier, u'⌥', 0x800);
    add(Qt::ShiftModifier, u'⇧', 0x200);
    add(Qt::ControlModifier, u'⌘', 0x100);
    if ((mask & (0x1000 | 0x800 | 0x100)) == 0)
        return std::nullopt;
    const auto keyCode = HotKeyKeys::macKeyCodeOf(keysym);
    if (!keyCode)
        return std::nullopt;
    QString name = keyName(*keyCode);
    if (name.isEmpty())
        name = typedName(*keyCode);
    if (name.isEmpty())
        return std::nullopt;
    return AppHotKey{*keyCode, mask, prefix + name};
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
