/*
 * Turns usage-limit event lines into entries of a JSON file and reads them back as current
 * readings. On the way in, record() lets parseEvent() extract the window objects, then takes
 * fileLock(), loads the stored object, replaces the entries the event names and writes the whole
 * file atomically. On the way out, readLimits() passes the file's bytes to parseLimits(), which
 * leaves out windows that are malformed or already reset. Both directions meet only in the file,
 * so the window names and the three member names must match on each side.
 */
#include "Tavrin/AI/ClaudeUsage.h"

#include "Tavrin/AI/AILog.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"

#include <QFileInfo>
#include <QTimeZone>

#include <cmath>

namespace tavrin::ClaudeUsage {

namespace {

const QString eventType = QStringLiteral("rate_limit_event");

// Adds the event's window object under `name` when the name is a known window and the
// object holds the two numbers.
void addWindow(QMap<QString, WindowObject>& windows, const QString& name, const QJsonObject& info)
{
    // A name without an enum value is ignored, so a window kind this code does not know never
    // enters the file.
    if (!enumFromString<Window>(name))
        return;
    const QJsonValue utilization = info.value(QStringLiteral("utilization"));
    const QJsonValue resetsAt = info.value(QStringLiteral("resetsAt"));
    if (!utilization.isDouble() || !resetsAt.isDouble())
        return;
    // The event gives a fraction and the file holds a percentage: a utilization of 0.42 is stored
    // as 42.
    windows.insert(name,
                   WindowObject{{QStringLiteral("used_percentage"), utilization.toDouble() * 100.0},
                                {QStringLiteral("resets_at"), resetsAt.toDouble()}});
}

// The file as an object; an unreadable one is kept aside before the writer replaces it,
// and absent when no copy could be kept (the file must then stay as it is).
std::optional<QJsonObject> readForUpdate(const QString& path)
{
    const files::BoundedRead read = files::readBounded(path, files::cap::record, files::Links::refuse);
    // With no file yet there is nothing to preserve, so the merge starts from an empty object.
    if (read.missing())
        return QJsonObject();
    try {
        if (!read.bytes) // a link, a FIFO, a file past the cap: set aside like one that does not parse
            throw json::DecodeError(read.refusal);
        return json::parseObject(*read.bytes);
    } catch (const json::DecodeError& error) {
        const auto copy = files::copyAside(path);
        if (!copy) {
            qCCritical(lcAi).noquote()
                << QStringLiteral("Limits file %1 unreadable and not replaced: %2").arg(path, copy.error());
            return std::nullopt;
        }
        qCWarning(lcAi).noquote() << QStringLiteral("Limits file %1 unreadable (%2), %3")
                                         .arg(path, QString::fromUtf8(error.what()), files::keptAsideText(path, *copy));
        return QJsonObject();
    }
}

std::optional<Reading> readWindow(const QJsonObject& file, Window window, const QDateTime& now)
{
    const QJsonValue value = file.value(enumToString(window));
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue percent = object.value(QStringLiteral("used_percentage"));
    const QJsonValue resets = object.value(QStringLiteral("resets_at"));
    if (!percent.isDouble() || !resets.isDouble())
        return std::nullopt;
    const QDateTime resetsAt = dates::fromUnixSeconds(resets.toDouble());
    // A reset exactly at `now` already counts as expired.
    if (resetsAt <= now) // expired: kept in the file, not a current reading
        return std::nullopt;
    // The capture time is optional: an entry without it still gives a reading, dated so early that
    // any real capture is newer.
    const QJsonValue captured = object.value(QStringLiteral("captured_at"));
    return Reading{window, percent.toDouble(), resetsAt,
                   captured.isDouble() ? dates::fromUnixSeconds(captured.toDouble()) : distantPast()};
}

} // namespace

std::optional<Reading> Limits::reading(Window window) const
{
    for (const Reading& r : readings)
        if (r.window == window)
            return r;
    return std::nullopt;
}

std::optional<Reading> Limits::worst() const
{
    std::optional<Reading> worst;
    // The first reading is taken whatever its value; the result is absent only when there are no
    // readings.
    for (const Reading& r : readings)
        if (!worst || r.percent > worst->percent)
            worst = r;
    return worst;
}

QString wholePercent(double percent)
{
    return QString::number(std::abs(std::llround(percent)));
}

QString windowLabel(Window window)
{
    return window == Window::sevenDay ? QStringLiteral("Week") : QStringLiteral("5-hour window");
}

double weekGone(const QDateTime& resetsAt, const QDateTime& now)
{
    // The week's start is derived from its reset. With the reset two days ahead, the start lies
    // five days back: 432000 / 604800 gives about 0.71.
    return double(resetsAt.addSecs(-weekSeconds).msecsTo(now)) / 1000.0 / double(weekSeconds);
}

qint64 fiveMinuteSteps(double minutes)
{
    // 12.4 minutes become 10 and 12.5 become 15; 1 minute rounds to 0 and is raised to 5.
    return std::max<qint64>(5, std::llround(minutes / 5) * 5);
}

qint64 resetHour(const QDateTime& resetsAt)
{
    // Rounding lets reports that differ by seconds share a key: 7199 and 7201 seconds both give
    // hour 2.
    return std::llround(double(resetsAt.toSecsSinceEpoch()) / 3600.0);
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QString limitsFilePath()
{
    return locations::supportDir() + QStringLiteral("/claude-limits.json");
}

std::mutex& fileLock()
{
    // A local static is built once, on first use and even with threads racing for it, so all
    // callers lock the same mutex.
    static std::mutex lock;
    return lock;
}

std::optional<QMap<QString, WindowObject>> parseEvent(const QString& line)
{
    // A cheap text test spares most parsing. The type check further down is still needed, because
    // the phrase may also occur inside another event's content.
    if (!line.contains(eventType))
        return std::nullopt;
    QJsonObject event;
    try {
        event = json::parseObject(line.toUtf8());
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
    if (event.value(QStringLiteral("type")) != QJsonValue(eventType))
        return std::nullopt;
    const QJsonValue infoValue = event.value(QStringLiteral("rate_limit_info"));
    if (!infoValue.isObject())
        return std::nullopt;
    const QJsonObject info = infoValue.toObject();
    QMap<QString, WindowObject> windows;
    // An event can describe several windows as named members, or a single one directly in the info
    // object. The second form is tried only when the first gave nothing usable.
    if (const QJsonValue unified = info.value(QStringLiteral("unifiedWindows")); unified.isObject()) {
        const QJsonObject members = unified.toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            if (it.value().isObject())
                addWindow(windows, it.key(), it.value().toObject());
    }
    if (const QJsonValue type = info.value(QStringLiteral("rateLimitType")); windows.isEmpty() && type.isString())
        addWindow(windows, type.toString(), info);
    // Absent rather than an empty map, so that record() leaves the file alone.
    if (windows.isEmpty())
        return std::nullopt;
    return windows;
}

void record(const QString& eventLine, const QDateTime& now)
{
    // Parsed before locking, so lines without readings never wait for the file.
    const auto windows = parseEvent(eventLine);
    if (!windows)
        return;
    const std::lock_guard guard(fileLock());
    const QString path = limitsFilePath();
    const auto stored = readForUpdate(path);
    if (!stored)
        return;
    QJsonObject file = *stored;
    for (auto it = windows->begin(); it != windows->end(); ++it) {
        // Built anew, so an earlier entry for this window is replaced whole, while the file's
        // other keys are carried over from the stored object.
        QJsonObject window;
        for (auto member = it.value().begin(); member != it.value().end(); ++member)
            window.insert(member.key(), member.value());
        window.insert(QStringLiteral("captured_at"), dates::toUnixSeconds(now));
        file.insert(it.key(), window);
    }
    locations::ensureDir(QFileInfo(path).absolutePath());
    // A failed write is only logged; the readings of this event are then not stored.
    if (const auto result = files::writeAtomically(path, json::compact(file)); !result)
        qCWarning(lcAi).noquote() << QStringLiteral("Limits file not written: %1").arg(result.error());
}

std::optional<Limits> parseLimits(const QByteArray& data, const QDateTime& now)
{
    QJsonObject file;
    try {
        file = json::parseObject(data);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
    Limits limits;
    // The order of allWindows gives the readings their promised order. If no window is current,
    // the result is an empty Limits, which differs from the absent result for bytes that do not
    // parse.
    for (const Window window : allWindows)
        if (auto reading = readWindow(file, window, now))
            limits.readings.push_back(*reading);
    return limits;
}

std::optional<Limits> readLimits(const QDateTime& now)
{
    const auto bytes = files::readAll(limitsFilePath(), files::cap::record);
    if (!bytes)
        return std::nullopt;
    return parseLimits(*bytes, now);
}

} // namespace tavrin::ClaudeUsage
