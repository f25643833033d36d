/*
 * Finds the snapshot tool of a btrfs system root, counts its snapshots and words the result as one
 * sentence. read checks the file system first, then looks for snapper and after it Timeshift, and
 * settles on the first it locates. The tool's output goes through that tool's own parser, and note
 * builds the sentence. A count that can't be had stays absent rather than zero, so the sentence
 * can still name the tool and its command.
 */
#include "Tavrin/Disk/LocalSnapshots.h"

#include "Tavrin/DevSpace/ToolRun.h"
#include "common/Locations.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace tavrin::LocalSnapshots {

namespace {

// A run that is absent or did not succeed gives no count; its output is not parsed, so an error
// text can't pass for zero snapshots.
std::optional<int> counted(const std::optional<ProcessResult>& result,
                           std::optional<int> (*parse)(const QString& output))
{
    if (!result || !result->succeeded())
        return std::nullopt;
    return parse(result->output);
}

} // namespace

bool onBtrfs(const QString& path)
{
    struct statfs system {};
    // A failed statfs, as for a path that does not exist, counts as not btrfs.
    return ::statfs(QFile::encodeName(path).constData(), &system) == 0 && system.f_type == BTRFS_SUPER_MAGIC;
}

std::optional<int> parseSnapper(const QString& output)
{
    int count = 0;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        bool number = false;
        const int value = line.trimmed().toInt(&number);
        // One line that is no number voids the whole count, since the output is then not the plain
        // number column asked for.
        if (!number)
            return std::nullopt;
        if (value != 0)
            ++count;
    }
    return count;
}

std::optional<int> parseTimeshift(const QString& output)
{
    static const QRegularExpression row(QStringLiteral("^\\s*\\d+\\s+>\\s+\\S"));
    // No matching row means zero only in an output that speaks of snapshots; other text gives no
    // count.
    if (!output.contains(QStringLiteral("Snapshot")) && !output.contains(QStringLiteral("snapshots")))
        return std::nullopt;
    int count = 0;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts))
        if (row.match(line).hasMatch())
            ++count;
    return count;
}

std::optional<Found> read(std::stop_token stop)
{
    if (!onBtrfs(locations::systemRoot()))
        return std::nullopt;
    // Once snapper is located Timeshift is not asked, even if snapper's count stays absent.
    if (ToolRun::locate(QStringLiteral("snapper")))
        return Found{
            QStringLiteral("snapper"), QStringLiteral("sudo snapper list"),
            counted(ToolRun::run({QStringLiteral("snapper"),
                                  {QStringLiteral("--csvout"), QStringLiteral("--no-headers"), QStringLiteral("list"),
                                   QStringLiteral("--columns"), QStringLiteral("number")},
                                  {},
                                  std::chrono::seconds(15),
                                  stop}),
                    &parseSnapper)};
    if (ToolRun::locate(QStringLiteral("timeshift")))
        return Found{
            QStringLiteral("Timeshift"), QStringLiteral("sudo timeshift --list"),
            counted(ToolRun::run(
                        {QStringLiteral("timeshift"), {QStringLiteral("--list")}, {}, std::chrono::seconds(15), stop}),
                    &parseTimeshift)};
    return std::nullopt;
}

QString note(const std::optional<Found>& found)
{
    if (!found)
        return {};
    const QString list = QStringLiteral("; list them with \u201C") + found->command + QStringLiteral("\u201D.");
    if (!found->count)
        return u' ' + found->tool + QStringLiteral(" keeps local snapshots of this disk here") + list;
    if (*found->count == 0)
        return u' ' + found->tool + QStringLiteral(" keeps no local snapshots of this disk right now.");
    return u' ' + found->tool + QStringLiteral(" keeps ") + QString::number(*found->count)
        + (*found->count == 1 ? QStringLiteral(" local snapshot") : QStringLiteral(" local snapshots"))
        + QStringLiteral(" of this disk here") + list;
}

} // namespace tavrin::LocalSnapshots
