/*
 * Keeps a measurement usable between runs and adjusts it without a new walk. Removals and moves to
 * the Trash are booked on both the area total and the folder rows. toJson() and fromJson() form a
 * pair: the second reads what the first writes and refuses the whole report when a required part
 * is unusable. The cache functions put a file around that pair, one for the current report and one
 * for the earlier one.
 */
#include "Tavrin/Disk/DiskMapReport.h"

#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Locations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace tavrin {
namespace {

// A duration beyond a week is no measurement this program made: a damaged file.
constexpr double longestDuration = 7 * 24 * 3600.0;

// JSON numbers arrive as doubles. The limit of 9.0e15 lies below 2^53, about 9.007e15, up to which
// a double holds whole numbers exactly, so the conversion neither rounds nor overflows. 4096
// passes, 1.5 does not.
std::optional<qint64> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

// One bad row refuses the whole list, and fromJson() then refuses the report. An empty array is
// valid and gives an empty list.
std::optional<std::vector<DiskMapEntry>> entriesOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<DiskMapEntry> rows;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject row = item.toObject();
        const auto bytes = integerOf(row.value(QLatin1String("bytes")));
        if (!row.value(QLatin1String("path")).isString() || !bytes)
            return std::nullopt;
        rows.push_back({row.value(QLatin1String("path")).toString(), *bytes});
    }
    return rows;
}

} // namespace

qint64 DiskMapReport::bytes(DiskArea area) const
{
    return bytesByArea.value(diskArea::toString(area), 0);
}

std::vector<DiskMapEntry> DiskMapReport::entries(DiskArea area) const
{
    return entriesByArea.value(diskArea::toString(area));
}

// 3 GB freed at ~/.cache/pip come off the area and off a row for ~/.cache, and the row for
// ~/.cache/pip itself goes unless `keepEntry` is set.
void DiskMapReport::takeFreed(const QString& area, const QString& key, bool keepEntry, qint64 freed)
{
    // Each figure stops at 0 by itself: freeing 5 from a row of 3 leaves 0, while an area of 20
    // still drops to 15.
    const auto shrunk = [freed](qint64 bytes) { return std::max<qint64>(0, bytes - freed); };
    bytesByArea[area] = shrunk(bytesByArea.value(area));
    std::vector<DiskMapEntry> kept;
    for (DiskMapEntry entry : entriesByArea.value(area)) {
        if (entry.path == key && !keepEntry)
            continue;
        if (entry.path == key || key.startsWith(entry.path + u'/'))
            entry.bytes = shrunk(entry.bytes);
        kept.push_back(std::move(entry));
    }
    entriesByArea[area] = std::move(kept);
}

bool DiskMapReport::takeFreedBelow(const QString& path, qint64 freed)
{
    for (auto it = entriesByArea.cbegin(); it != entriesByArea.cend(); ++it)
        for (const DiskMapEntry& entry : it.value())
            if (entry.path == path || path.startsWith(entry.path + u'/')) {
                // takeFreed() replaces the list these loops walk over, so the return must follow
                // at once. It also keeps the bytes from coming off a second area.
                takeFreed(it.key(), entry.path, true, freed);
                return true;
            }
    return false;
}

void DiskMapReport::addToTrash(const QString& trash, qint64 bytes)
{
    if (bytes < 1)
        return;
    const QString area = diskArea::toString(DiskArea::geschuetzt);
    bytesByArea[area] += bytes;
    std::vector<DiskMapEntry>& rows = entriesByArea[area];
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&trash](const DiskMapEntry& entry) { return entry.path == trash; });
    // A Trash without a row in this report gets one here, and later moves add to it.
    if (row == rows.end())
        rows.push_back({trash, bytes});
    else
        row->bytes += bytes;
    // The grown row may now outrank others. `row` must not be used after the sort, which moves the
    // entries.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DiskMapEntry& a, const DiskMapEntry& b) { return a.bytes > b.bytes; });
}

// Goes through the known areas rather than the map's keys, which leaves out keys that name no
// area.
std::vector<DiskArea> DiskMapReport::areas() const
{
    std::vector<DiskArea> listed;
    for (const DiskArea area : diskArea::all)
        if (bytes(area) > 0)
            listed.push_back(area);
    std::stable_sort(listed.begin(), listed.end(), [this](DiskArea a, DiskArea b) { return bytes(a) > bytes(b); });
    return listed;
}

QByteArray DiskMapReport::toJson() const
{
    QJsonObject root;
    root.insert(QLatin1String("measuredAt"), dates::toReferenceSeconds(measuredAt));
    root.insert(QLatin1String("fullAccess"), fullAccess);
    root.insert(QLatin1String("used"), double(used));
    QJsonObject perArea;
    for (auto it = bytesByArea.cbegin(); it != bytesByArea.cend(); ++it)
        perArea.insert(it.key(), double(it.value()));
    root.insert(QLatin1String("bytes"), perArea);
    QJsonObject rows;
    for (auto it = entriesByArea.cbegin(); it != entriesByArea.cend(); ++it) {
        QJsonArray list;
        for (const DiskMapEntry& entry : it.value())
            list.append(
                QJsonObject{{QLatin1String("path"), entry.path}, {QLatin1String("bytes"), double(entry.bytes)}});
        rows.insert(it.key(), list);
    }
    root.insert(QLatin1String("entries"), rows);
    if (duration)
        root.insert(QLatin1String("duration"), *duration);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<DiskMapReport> DiskMapReport::fromJson(const QByteArray& data)
{
    // Data that does not parse gives a null document, which is no object either, so one test
    // covers both.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue measuredAt = root.value(QLatin1String("measuredAt"));
    const QJsonValue fullAccess = root.value(QLatin1String("fullAccess"));
    const auto used = integerOf(root.value(QLatin1String("used")));
    const QJsonValue perArea = root.value(QLatin1String("bytes"));
    const QJsonValue rows = root.value(QLatin1String("entries"));
    // A missing key reads as an undefined value and fails these type checks, so absence and a
    // wrong type are refused alike.
    if (!measuredAt.isDouble() || !std::isfinite(measuredAt.toDouble()) || !fullAccess.isBool() || !used
        || !perArea.isObject() || !rows.isObject())
        return std::nullopt;
    DiskMapReport report;
    report.measuredAt = dates::fromReferenceSeconds(measuredAt.toDouble());
    report.fullAccess = fullAccess.toBool();
    report.used = *used;
    const QJsonObject areaBytes = perArea.toObject();
    for (auto it = areaBytes.begin(); it != areaBytes.end(); ++it) {
        const auto bytes = integerOf(it.value());
        if (!bytes)
            return std::nullopt;
        report.bytesByArea.insert(it.key(), *bytes);
    }
    const QJsonObject areaRows = rows.toObject();
    for (auto it = areaRows.begin(); it != areaRows.end(); ++it) {
        auto list = entriesOf(it.value());
        if (!list)
            return std::nullopt;
        report.entriesByArea.insert(it.key(), std::move(*list));
    }
    // A duration that is not finite, not positive or beyond any real run counts as unknown, so
    // that the progress estimate never divides by it.
    const QJsonValue duration = root.value(QLatin1String("duration"));
    if (duration.isDouble() && std::isfinite(duration.toDouble()) && duration.toDouble() >= 0
        && duration.toDouble() <= longestDuration)
        report.duration = duration.toDouble();
    return report;
}

namespace diskMapCache {

QString file(bool previous)
{
    return locations::supportFile(previous ? QStringLiteral("diskmap-prev") : QStringLiteral("diskmap"),
                                  QStringLiteral(".json"));
}

void save(const DiskMapReport& report, bool previous)
{
    (void)files::writeAtomically(file(previous), report.toJson());
}

// A failed read and unusable content both end as no report, so the caller needs only one check.
std::optional<DiskMapReport> load(bool previous)
{
    const auto data = files::readAll(file(previous), files::cap::record, files::Links::refuse);
    if (!data)
        return std::nullopt;
    return DiskMapReport::fromJson(*data);
}

} // namespace diskMapCache

} // namespace tavrin
