/*
 * Searches session logs for the newest usage limits that are still running. readCodexLimits() goes
 * through the recently changed files, newest first, reads the tail of each and hands its lines,
 * last one first, to parseCodexLine(). The first line that yields a reading ends the whole search,
 * so limits are never merged from several lines or files. The same `now` is passed all the way
 * down and decides both which files are recent and which windows have already reset.
 */
#include "Tavrin/Usage/CodexLimits.h"

#include "common/BoundedRead.h"
#include "common/Dates.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace tavrin::ClaudeUsage {
namespace {

constexpr qint64 tailBytes = 512'000;
constexpr int newestFilesTried = 20;
constexpr qint64 recentSeconds = 7 * 24 * 3600;
// A window of 301 minutes or more is the weekly one; anything shorter, fractions of a minute
// past five hours included, is still the five-hour window.
constexpr double shortestWeekMinutes = 301;

std::optional<QDateTime> resetOf(const QJsonObject& window, const QDateTime& capturedAt)
{
    const QJsonValue at = window.value(QLatin1String("resets_at"));
    if (at.isDouble())
        return QDateTime::fromMSecsSinceEpoch(qint64(at.toDouble() * 1000), QTimeZone::utc());
    const QJsonValue in = window.value(QLatin1String("resets_in_seconds"));
    if (in.isDouble())
        return capturedAt.addMSecs(qint64(in.toDouble() * 1000));
    return std::nullopt;
}

// The stated length outranks the key's name: a "primary" window of 10080 minutes is the weekly
// one, and one of 300.5 minutes is still the five-hour one. `byName` decides when no length is
// given.
Window windowOf(const QJsonObject& window, Window byName)
{
    const QJsonValue minutes = window.value(QLatin1String("window_minutes"));
    if (!minutes.isDouble())
        return byName;
    return minutes.toDouble() >= shortestWeekMinutes ? Window::sevenDay : Window::fiveHour;
}

std::optional<Reading> readingOf(const QJsonValue& value, Window byName, const QDateTime& capturedAt,
                                 const QDateTime& now)
{
    // toObject() gives an empty object for any other kind of value, so these lookups can come
    // before the isObject() test.
    const QJsonObject window = value.toObject();
    const QJsonValue used = window.value(QLatin1String("used_percent"));
    if (!value.isObject() || !used.isDouble())
        return std::nullopt;
    const std::optional<QDateTime> reset = resetOf(window, capturedAt);
    // A window that resets exactly at `now` counts as over, since its percentage no longer
    // applies.
    if (!reset || *reset <= now)
        return std::nullopt;
    return Reading{windowOf(window, byName), used.toDouble(), *reset, capturedAt};
}

struct Candidate {
    QString path;
    QDateTime modified;
};

// The .jsonl files below `root` changed in the last seven days, newest first, at most 20.
std::vector<Candidate> recentLogs(const QString& root, const QDateTime& now)
{
    std::vector<Candidate> candidates;
    const QDateTime oldest = now.addSecs(-recentSeconds);
    QDirIterator files(root, {QStringLiteral("*.jsonl")}, QDir::Files | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        const QDateTime modified = info.lastModified();
        // The iterator's name filter ignores case by default, so the suffix is compared again and
        // a file such as "a.JSONL" is left out.
        if (info.suffix() == QLatin1String("jsonl") && modified.isValid() && modified >= oldest)
            candidates.push_back({info.filePath(), modified});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
    // The cut must follow the sort, or it would keep whichever files the directory walk met first.
    if (candidates.size() > std::size_t(newestFilesTried))
        candidates.resize(newestFilesTried);
    return candidates;
}

// The last 512,000 bytes of the file, decoded leniently; empty when it cannot be opened.
QString tailOf(const QString& path)
{
    return QString::fromUtf8(files::readTail(path, tailBytes).bytes.value_or(QByteArray()));
}

std::optional<Limits> newestInFile(const QString& path, const QDateTime& now)
{
    const QString text = tailOf(path);
    // The lines are views into `text`, which therefore has to live until the loop ends. The tail
    // may begin in the middle of a line; that fragment does not parse and is passed over like any
    // line without limits.
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (std::optional<Limits> limits = parseCodexLine(*line, now))
            return limits;
    }
    return std::nullopt;
}

} // namespace

std::optional<Limits> parseCodexLine(QStringView line, const QDateTime& now)
{
    // A cheap text search spares most lines the JSON parsing. A line that merely mentions the key
    // is still turned down below, where it must sit inside "payload".
    if (!line.contains(QLatin1String("\"rate_limits\"")))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    const QJsonValue limits = object.value(QLatin1String("payload")).toObject().value(QLatin1String("rate_limits"));
    if (!limits.isObject())
        return std::nullopt;
    // A line without a readable timestamp is still used; a relative reset is then counted from
    // distantPast().
    const QDateTime capturedAt =
        dates::parseIso8601(object.value(QLatin1String("timestamp")).toString()).value_or(distantPast());
    Limits result;
    const std::pair<const char*, Window> keys[] = {{"primary", Window::fiveHour}, {"secondary", Window::sevenDay}};
    for (const auto& [key, byName] : keys) {
        if (std::optional<Reading> reading = readingOf(limits.toObject().value(QLatin1String(key)), byName, capturedAt,
                                                       now))
            result.readings.push_back(*reading);
    }
    // An empty result is reported as absent so that the callers go on to older lines and files
    // when the windows here have reset.
    if (result.readings.empty())
        return std::nullopt;
    return result;
}

std::optional<Limits> readCodexLimits(const QString& root, const QDateTime& now)
{
    if (!QFileInfo(root).isDir())
        return std::nullopt;
    for (const Candidate& candidate : recentLogs(root, now)) {
        if (std::optional<Limits> limits = newestInFile(candidate.path, now))
            return limits;
    }
    return std::nullopt;
}

} // namespace tavrin::ClaudeUsage
