#include "common/PlatformText.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrin::PlatformText {
namespace {

struct Word {
    const char16_t* mac;
    const char16_t* here;
};

// Whole words only: "This Machine" and "Finders" stay as they are. A phrase stands before the
// shorter ones it holds.
constexpr Word words[] = {
    // What the Mac itself refuses or asks for, said as this desktop's reasons; before "Finder".
    {u"macOS refused, drag it to the Trash in Finder",
     u"it could not be moved, move it to the Trash in your file manager"},
    {u"needs Full Disk Access, or empty it in Finder", u"it could not be emptied, empty it in your file manager"},
    {u"macOS may refuse apps it installed itself", u"apps a system package installed are left to the package manager"},
    {u"Finder", u"Files"},
    {u"This Mac", u"This Computer"},
    {u"Mac under heavy load", u"Computer under heavy load"},
    {u"this Mac", u"this computer"},
    {u"the Mac", u"the computer"},
    {u"Menu Bar", u"Tray"},
    {u"Menu bar", u"Tray"},
    {u"menu bar", u"tray"},
    {u"menu-bar", u"tray"},
    {u"Your Mac", u"Your Computer"},
    {u"your Mac", u"your computer"},
    {u"your Keychain", u"your keyring"},
    // The phone and the watch that send callouts; the longer phrases first.
    {u"iPhone and Watch", u"phone and watch"},
    {u"via Watch, iPhone", u"via watch, phone"},
    {u"the iPhone", u"the phone"},
    {u"an iPhone", u"a phone"},
    {u"iPhone", u"phone"},
    {u"Apple Watch", u"watch"},
    {u"the Watch", u"the watch"},
    {u"a Watch", u"a watch"},
    // The desktop's terminal, whichever program it is.
    {u"Opens Terminal", u"Opens a terminal"},
    {u"in Terminal", u"in a terminal"},
    {u"its Terminal window", u"its terminal window"},
    // Tools come from the system's packages.
    {u"brew install", u"apt install"},
    // The support folder lies in the user's data folder.
    {u"under Application Support/Wibbelt", u"in the data folder Wibbelt"},
    {u"Application Support/Wibbelt", u"the data folder Wibbelt"},
    {u"Application Support", u"the data folder"},
    // The protections and the permission store this desktop has in their place.
    {u"FileVault", u"Disk encryption"},
    {u"SIP", u"Secure Boot"},
    {u"Gatekeeper", u"AppArmor"},
    {u"Full Disk Access", u"access to the permission store"},
    {u"tccutil reset", u"flatpak permission-reset"},
    {u"tccutil", u"flatpak permission-reset"},
    {u"Apple’s own apps", u"the system’s own apps"},
    {u"Apple's own apps", u"the system's own apps"},
    {u"Login Items & Extensions", u"Autostart"},
    // The secrets store, the file manager's copies, the desktop's search and voice.
    {u"the Keychain", u"the keyring"},
    {u"Keychain", u"keyring"},
    {u"Chrome copies", u"browser copies"},
    {u"Callout iCloud", u"Callout sync"},
    {u"Siri", u"voice assistant"},
    {u"Spotlight", u"desktop search"},
};

struct Modifier {
    char16_t symbol;
    const char16_t* name;
};

// In the order this desktop spells them; Command and Control both stand for Ctrl here.
constexpr Modifier modifiers[] = {{u'⌘', u"Ctrl"}, {u'⌃', u"Ctrl"}, {u'⌥', u"Alt"}, {u'⇧', u"Shift"}};

// Keys the Mac writes as symbols; other keys are written as themselves, letters in capitals.
constexpr Word keys[] = {{u"↩", u"Enter"}, {u"⌫", u"Backspace"}, {u"⌦", u"Del"}, {u"⎋", u"Esc"},  {u"⇥", u"Tab"},
                         {u"←", u"Left"},  {u"→", u"Right"},     {u"↑", u"Up"},  {u"↓", u"Down"}, {u"␣", u"Space"}};

// A run of modifier symbols and the key they hold: a function key or one character.
const QRegularExpression& shortcutPattern()
{
    static const QRegularExpression pattern(QStringLiteral("([⌘⌃⌥⇧]+)(F[1-9][0-9]?(?![0-9])|[^\\s⌘⌃⌥⇧])"));
    return pattern;
}

QString keyName(const QString& key)
{
    for (const Word& named : keys)
        if (key == QStringView(named.mac))
            return QString::fromUtf16(named.here);
    return key.toUpper();
}

QString spelt(const QString& symbols, const QString& key)
{
    QStringList parts;
    for (const Modifier& modifier : modifiers) {
        const QString name = QString::fromUtf16(modifier.name);
        if (symbols.contains(QChar(modifier.symbol)) && !parts.contains(name))
            parts << name;
    }
    parts << keyName(key);
    return parts.join(u'+');
}

QString withKeyNames(const QString& text)
{
    QString result;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : shortcutPattern().globalMatch(text)) {
        result += QStringView(text).mid(at, match.capturedStart() - at);
        result += spelt(match.captured(1), match.captured(2));
        at = match.capturedEnd();
    }
    return result + QStringView(text).mid(at);
}

QString withPlaceNames(QString text)
{
    for (const Word& word : words) {
        const QString mac = QString::fromUtf16(word.mac);
        if (!text.contains(mac))
            continue;
        const QRegularExpression whole(QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(mac)
                                       + QStringLiteral("(?![\\w-])"));
        text.replace(whole, QString::fromUtf16(word.here));
    }
    return text;
}

} // namespace

QString shown(const QString& text)
{
#ifdef Q_OS_MACOS
    return text;
#else
    QString result = withPlaceNames(withKeyNames(text));
    // A text that opened with the device's name opens with a capital still.
    if (text.startsWith(u"iPhone") && !result.isEmpty())
        result[0] = result.at(0).toUpper();
    return result;
#endif
}

QStringList otherDesktopWords()
{
    QStringList found;
    for (const Word& word : words)
        found << QString::fromUtf16(word.mac);
    for (const Modifier& modifier : modifiers)
        found << QString(QChar(modifier.symbol));
    return found;
}

QString onControl(const QString& text)
{
    return literalOnControl(shown(text));
}

QString literalOnControl(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace tavrin::PlatformText
