/*
 * Turns a key press into a shortcut with a readable label, or refuses it, and converts shortcuts
 * to and from JSON. The label is composed once, from modifier symbols and a key name, and is then
 * stored beside the codes, so reading a shortcut back does not work it out again.
 */
#include "Tavrin/Config/AppHotKey.h"

#include "common/JsonFields.h"

#include <QHash>

#include <array>

namespace tavrin {

namespace {

// Keys whose name is not the character they type.
const QHash<quint32, QString>& keyNames()
{
    static const QHash<quint32, QString> names{
        {49, QStringLiteral("Space")}, {36, QStringLiteral("↩")},    {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},     {117, QStringLiteral("⌦")},   {123, QStringLiteral("←")},
        {124, QStringLiteral("→")},    {125, QStringLiteral("↓")},   {126, QStringLiteral("↑")},
        {115, QStringLiteral("↖")},    {119, QStringLiteral("↘")},   {116, QStringLiteral("⇞")},
        {121, QStringLiteral("⇟")},    {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},
        {99, QStringLiteral("F3")},    {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},    {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},   {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")}};
    return names;
}

// Each modifier is a single bit, so masks can be combined and tested with bit operations.
constexpr quint32 command = 0x100;
constexpr quint32 shift = 0x200;
constexpr quint32 option = 0x800;
constexpr quint32 control = 0x1000;

} // namespace

// With key code 40, modifiers 0x900 and "k", the loop adds ⌥ and then ⌘, the mask becomes 0x900
// (2304) and the label ⌥⌘K, the same as the default shortcut.
std::optional<AppHotKey> AppHotKey::from(quint32 keyCode, quint32 modifiers, const std::optional<QString>& characters)
{
    const std::array<std::pair<quint32, QString>, 4> order{{{control, QStringLiteral("⌃")},
                                                            {option, QStringLiteral("⌥")},
                                                            {shift, QStringLiteral("⇧")},
                                                            {command, QStringLiteral("⌘")}}};
    QString label;
    // Rebuilt from the four known bits, so 0x500 is kept as 0x100 and stray bits cannot make equal
    // shortcuts differ.
    quint32 mask = 0;
    for (const auto& [bit, symbol] : order) {
        if (modifiers & bit) {
            label += symbol;
            mask |= bit;
        }
    }
    if ((mask & (command | option | control)) == 0)
        return std::nullopt; // no modifier, or shift alone
    // The table goes first because trimming would leave nothing of a typed space. For other keys
    // missing or blank characters give an empty name, which is refused below.
    const QString name = keyNames().value(keyCode, characters.value_or(QString()).trimmed().toUpper());
    if (name.isEmpty())
        return std::nullopt;
    return AppHotKey{keyCode, mask, label + name};
}

namespace {

// One field list serves reading and writing, so the two cannot drift apart. Renaming a key here
// makes configurations already saved unreadable, as all three are required.
constexpr auto appHotKeyFields = json::fields<AppHotKey>(json::field(u"keyCode", &AppHotKey::keyCode),
                                                         json::field(u"modifiers", &AppHotKey::modifiers),
                                                         json::field(u"label", &AppHotKey::label));

} // namespace

AppHotKey AppHotKey::fromJson(const QJsonValue& value)
{
    return appHotKeyFields.read(value);
}

QJsonObject AppHotKey::toJson() const
{
    return appHotKeyFields.write(*this);
}

} // namespace tavrin
