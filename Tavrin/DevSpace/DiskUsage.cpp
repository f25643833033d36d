/*
 * Counts the space below folders with the shared SpaceWalker and reads du's records as an
 * alternative source of the same path-to-bytes map. sizes() wants a whole count and gives up
 * without one, whereas atLeast() only needs a yes or no and lets the walk end early.
 */
#include "Tavrin/DevSpace/DiskUsage.h"

#include "common/SpaceWalker.h"

#include <QFile>

#include <limits>

namespace tavrin::DiskUsage {

namespace {

std::optional<qint64> kibibytes(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // toLongLong accepts blanks around a number, so a field that has them is turned away
    // separately.
    const bool plain = !text.isEmpty() && text.trimmed() == text;
    if (!ok || !plain)
        return std::nullopt;
    // Keeps the multiplication by 1024 in parseDu() from overflowing.
    if (value > std::numeric_limits<qint64>::max() / 1024 || value < std::numeric_limits<qint64>::min() / 1024)
        return std::nullopt;
    return value;
}

} // namespace

QHash<QString, qint64> sizes(const QStringList& paths, std::stop_token stop)
{
    if (paths.isEmpty())
        return {};
    std::vector<std::string> starts;
    // The walker reports encoded path bytes; this map leads back to the exact string the caller
    // passed.
    QHash<QByteArray, QString> pathOf;
    for (const QString& path : paths) {
        const QByteArray raw = QFile::encodeName(path);
        starts.push_back(raw.toStdString());
        pathOf.insert(raw, path);
    }
    SpaceWalker::Options options = SpaceWalker::backgroundOptions();
    options.stop = std::move(stop);
    // One deadline covers the whole list, not each path.
    options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const SpaceWalker::Report report = SpaceWalker::walk(starts, options);
    // A walk cut short counted only part of each tree: no size is better than a short one.
    if (report.stopped)
        return {};
    QHash<QString, qint64> found;
    for (const SpaceWalker::Folder& folder : report.folders)
        if (const auto it = pathOf.constFind(QByteArray::fromStdString(folder.path)); it != pathOf.cend())
            found.insert(it.value(), folder.bytes);
    return found;
}

bool atLeast(const QString& path, qint64 bytes, std::stop_token stop)
{
    SpaceWalker::Options options = SpaceWalker::backgroundOptions();
    options.stop = std::move(stop);
    options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    options.enough = bytes;
    const SpaceWalker::Report report = SpaceWalker::walk({QFile::encodeName(path).toStdString()}, options);
    if (report.enough || report.stopped || report.unreadable > 0)
        return true;
    // With no folder reported the answer here is false, whatever the threshold.
    return !report.folders.empty() && report.folders.back().bytes >= bytes;
}

QHash<QString, qint64> parseDu(const QString& text)
{
    QHash<QString, qint64> found;
    for (const QStringView record : QStringView(text).split(u'\0', Qt::SkipEmptyParts)) {
        const qsizetype tab = record.indexOf(u'\t');
        // The first tab ends the number and later tabs belong to the path; a tab at either end
        // means that the number or the path is absent.
        if (tab <= 0 || tab == record.size() - 1)
            continue;
        const std::optional<qint64> value = kibibytes(record.left(tab).toString());
        if (value)
            found.insert(record.mid(tab + 1).toString(), *value * 1024);
    }
    return found;
}

} // namespace tavrin::DiskUsage
