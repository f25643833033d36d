/*
 * Turns settings values into the wording and bounded numbers the panes show. Nothing here reads
 * the configuration: callers pass the values in, and lastRun takes the current time as an argument
 * too, while lastScan also depends on the process's time zone and default locale.
 */
#include "Tavrin/Settings/SettingsTexts.h"

#include "common/Formatters.h"

#include <QLocale>

#include <algorithm>

namespace tavrin::settingsTexts {

// The General pane stores the hours and finds its entry again by them; the label is only shown.
const std::vector<IntervalChoice>& scanIntervals()
{
    static const std::vector<IntervalChoice> choices{
        {QStringLiteral("Every 12 Hours"), 12},
        {QStringLiteral("Once a Day"), 24},
        {QStringLiteral("Every 2 Days"), 48},
    };
    return choices;
}

// low must not exceed high, or std::clamp is undefined. With 1 to 50, 0 becomes 1 and 99 becomes
// 50.
qint64 clamped(qint64 value, qint64 low, qint64 high)
{
    return std::clamp(value, low, high);
}

QString defaultAssistantName()
{
    return QStringLiteral("Zorvan");
}

QString providerName(const QString& aiProvider)
{
    if (aiProvider == u"claude")
        return QStringLiteral("Claude");
    if (aiProvider == u"codex")
        return QStringLiteral("Codex");
    if (aiProvider == u"openai")
        return QStringLiteral("your AI endpoint");
    return QStringLiteral("jcode");
}

QString lastRun(const std::optional<QDateTime>& date, const QDateTime& now)
{
    return date ? formatters::relativeNamed(*date, now) : QStringLiteral("never");
}

QString lastScan(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("Never scanned");
    // Converted before it is split, so day and time agree: 23:30 UTC reads 01:30 of the next day
    // at UTC+2.
    const QDateTime local = date->toLocalTime();
    return QLocale().toString(local.date(), QLocale::LongFormat) + QStringLiteral(" at ")
        + QLocale().toString(local.time(), QLocale::ShortFormat);
}

QString hotKeyShown(const AppHotKey& key, bool on)
{
    if (!on)
        return QStringLiteral("Off");
    struct Modifier {
        quint32 bit;
        QChar glyph;
        QString name;
    };
    // The table fixes the order of the names, whatever order the label has: modifiers 0x900 with
    // the label "⌥⌘K" give "Ctrl+Alt+K".
    static const Modifier modifiers[] = {{0x100, u'⌘', QStringLiteral("Ctrl")},
                                         {0x800, u'⌥', QStringLiteral("Alt")},
                                         {0x200, u'⇧', QStringLiteral("Shift")},
                                         {0x1000, u'⌃', QStringLiteral("Super")}};
    QStringList parts;
    QString keyName = key.label;
    for (const Modifier& modifier : modifiers) {
        if (key.modifiers & modifier.bit)
            parts << modifier.name;
        // Removed even when its bit is not set: the names come from the bits alone.
        keyName.remove(modifier.glyph);
    }
    keyName = keyName.trimmed();
    parts << (keyName.isEmpty() ? QStringLiteral("?") : keyName); // a label of modifiers alone names no key
    return parts.join(u'+');
}

QString versionLine(const QString& applicationVersion)
{
    return QStringLiteral("Version ") + (applicationVersion.isEmpty() ? QStringLiteral("?") : applicationVersion);
}

} // namespace tavrin::settingsTexts
