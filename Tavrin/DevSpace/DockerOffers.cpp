/*
 * Asks the local Docker engine through its command line what could be freed, turns the answers
 * into offers and runs the prune commands that carry them out. Each public operation first looks
 * up the engine with localDocker() and gives an empty result without one. The offers start from
 * the rows of docker system df, and the wider cleanup also lists images and running containers for
 * its estimate. Apart from a few fixed strings and patterns nothing is held between calls, so a
 * removal looks the engine up anew.
 */
#include "Tavrin/DevSpace/DockerOffers.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace tavrin::DockerOffers {

namespace {

const QString reclaimedMark = QStringLiteral("Total reclaimed space:");

std::optional<ProcessResult> docker(const Engine& engine, const QStringList& arguments, int seconds,
                                    std::stop_token stop)
{
    // The context is a global option of docker and has to stand before the subcommand.
    return ToolRun::run({engine.program,
                         QStringList{QStringLiteral("--context"), engine.context} + arguments,
                         {},
                         std::chrono::seconds(seconds),
                         stop});
}

QString label(const Engine& engine)
{
    return engine.context == QLatin1String("rootless") ? QStringLiteral("Docker (rootless)") : QStringLiteral("Docker");
}

int countOf(const QJsonValue& value)
{
    // A count may arrive as a JSON number or as text, and both 3 and "3" give 3; an absent or
    // unreadable one gives 0.
    const QString text = value.isUndefined() ? QStringLiteral("0")
        : value.isDouble()                   ? QString::number(qint64(value.toDouble()))
                                             : value.toString();
    bool ok = false;
    const int count = text.toInt(&ok);
    return ok ? count : 0;
}

qint64 sizeOf(const QJsonValue& value)
{
    return value.isString() ? parseDockerSize(value.toString()).value_or(0) : 0;
}

qint64 reclaimedIn(const QString& output)
{
    const QStringList pieces = output.split(reclaimedMark);
    return parseDockerSize(pieces.last()).value_or(0);
}

DiskOffer offer(DiskOffer::Kind kind, const Engine& engine, QString title, QString detail, qint64 bytes)
{
    return DiskOffer::made(kind, engine.context, std::move(title), std::move(detail), bytes,
                           DevSpace::Tier::wahrscheinlich, QStringLiteral("werkzeuge"));
}

// The engine's disk-usage rows; nothing when it does not answer.
std::optional<QMap<QString, Row>> diskUsage(const Engine& engine, std::stop_token stop)
{
    // This format prints one JSON object per line, which is what parseDockerRows() expects.
    const auto summary = docker(
        engine,
        {QStringLiteral("system"), QStringLiteral("df"), QStringLiteral("--format"), QStringLiteral("{{json .}}")}, 60,
        stop);
    if (!summary || !summary->succeeded())
        return std::nullopt;
    return parseDockerRows(summary->output);
}

QStringList outputLines(const std::optional<ProcessResult>& result)
{
    return result ? result->output.split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

} // namespace

std::optional<Engine> localDocker()
{
    const std::optional<QString> program = ToolRun::locate(QStringLiteral("docker"));
    if (!program)
        return std::nullopt;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Rootless is chosen only where the user's own socket exists and the system one does not; with
    // both present the default context wins.
    const bool rootless = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/docker.sock"))
        && !QFileInfo::exists(locations::systemPath(QStringLiteral("/var/run/docker.sock")));
    return Engine{*program, rootless ? QStringLiteral("rootless") : QStringLiteral("default")};
}

std::optional<qint64> parseDockerSize(const QString& text)
{
    // The first size in the text counts, so "1.2GB (40%)" is read as 1.2GB. The unit letter is
    // optional, which lets "0B" through.
    static const QRegularExpression sizePattern(QStringLiteral("[0-9.]+\\s*[kKMGT]?B"));
    static const QRegularExpression numberPattern(QStringLiteral("[0-9.]+"));
    const QRegularExpressionMatch match = sizePattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString compact = match.captured(0);
    compact.remove(u' ');
    bool ok = false;
    const double number = numberPattern.match(compact).captured(0).toDouble(&ok);
    // The pattern also matches digits with several dots, such as 1.2.3B, which are no number and
    // end here.
    if (!ok)
        return std::nullopt;
    double factor = 1;
    // The factors are decimal: 1.5GB is 1,500,000,000 bytes. A bare B matches none of the endings
    // and keeps the factor 1.
    if (compact.endsWith(QStringLiteral("TB")))
        factor = 1e12;
    else if (compact.endsWith(QStringLiteral("GB")))
        factor = 1e9;
    else if (compact.endsWith(QStringLiteral("MB")))
        factor = 1e6;
    else if (compact.endsWith(QStringLiteral("kB")) || compact.endsWith(QStringLiteral("KB")))
        factor = 1e3;
    // Rounding keeps a byte that cutting off would lose when the floating point product lands just
    // below a whole number.
    return qint64(std::llround(number * factor));
}

QMap<QString, Row> parseDockerRows(const QString& text)
{
    QMap<QString, Row> rows;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        const QJsonValue type = object.value(QStringLiteral("Type"));
        // A line that is not a JSON object parses to an empty one, has no type and is dropped
        // here.
        if (!type.isString())
            continue;
        rows.insert(type.toString(),
                    Row{countOf(object.value(QStringLiteral("TotalCount"))),
                        countOf(object.value(QStringLiteral("Active"))), sizeOf(object.value(QStringLiteral("Size"))),
                        sizeOf(object.value(QStringLiteral("Reclaimable")))});
    }
    return rows;
}

// Starts from the size of all images rather than the reclaimable part, because pruning the
// containers first also frees the images of stopped ones. With 10 GB of images, 4 GB of them
// running, 1 GB in containers and 2 GB of build cache, the result is 9 GB.
qint64 cleanupBytes(const QMap<QString, Row>& rows, const QString& imageLines, const QSet<QString>& running)
{
    qint64 inUse = 0;
    for (const QString& line : imageLines.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList pieces = line.split(u'\t', Qt::SkipEmptyParts);
        // A container can name its image by repository and tag or by ID, so a match in either
        // column marks it as in use.
        if (pieces.size() == 3 && !running.isEmpty() && (running.contains(pieces[0]) || running.contains(pieces[1])))
            inUse += parseDockerSize(pieces[2]).value_or(0);
    }
    // Images that share layers each report the full size, so the sum in use can exceed the total;
    // the clamp keeps that from eating into the other two amounts.
    const qint64 images = std::max<qint64>(rows.value(QStringLiteral("Images")).size - inUse, 0);
    return rows.value(QStringLiteral("Containers")).reclaimable + rows.value(QStringLiteral("Build Cache")).reclaimable
        + images;
}

std::vector<DiskOffer> dockerCleanup(std::stop_token stop)
{
    const std::optional<Engine> engine = localDocker();
    const std::optional<QMap<QString, Row>> summary = engine ? diskUsage(*engine, stop) : std::nullopt;
    if (!summary)
        return {};
    const QMap<QString, Row>& rows = *summary;
    const Row containers = rows.value(QStringLiteral("Containers"));
    const int stopped = std::max(containers.total - containers.active, 0);
    // One stopped container is enough for an offer; without any, the build cache must hold at
    // least 100 MB. If the engine reports no build cache row, only the containers decide.
    const bool worth = rows.contains(QStringLiteral("Build Cache"))
        ? stopped >= 1 || rows.value(QStringLiteral("Build Cache")).reclaimable >= 100'000'000
        : stopped >= 1;
    if (!worth)
        return {};
    const QStringList running = outputLines(
        docker(*engine, {QStringLiteral("ps"), QStringLiteral("--format"), QStringLiteral("{{.Image}}")}, 30, stop));
    // The three columns are separated by tabs in the order cleanupBytes() reads them: name, ID,
    // size.
    const auto images = docker(*engine,
                               {QStringLiteral("image"), QStringLiteral("ls"), QStringLiteral("--format"),
                                QStringLiteral("{{.Repository}}:{{.Tag}}\t{{.ID}}\t{{.Size}}")},
                               30, stop);
    // If the image list cannot be had, nothing is subtracted and the estimate covers all images,
    // which the detail's "up to" allows for.
    const qint64 bytes = cleanupBytes(rows, images ? images->output : QString(),
                                      QSet<QString>(running.begin(), running.end()));
    const QString detail = label(*engine) + QStringLiteral(" \u00B7 ") + QString::number(stopped)
        + QStringLiteral(" stopped containers \u00B7 up to, shared layers count double \u00B7 ")
        + QString::number(rows.value(QStringLiteral("Local Volumes")).total)
        + QStringLiteral(" volumes stay \u00B7 data inside the containers\u2019 own file systems is gone \u00B7 images "
                         "can be pulled or built again");
    return {offer(DiskOffer::Kind::dockerCleanup, *engine,
                  QStringLiteral("Docker on This Computer: Stopped Containers, Build Cache, Free Images"), detail,
                  bytes)};
}

std::vector<DiskOffer> dockerImages(std::stop_token stop)
{
    const std::optional<Engine> engine = localDocker();
    const std::optional<QMap<QString, Row>> summary = engine ? diskUsage(*engine, stop) : std::nullopt;
    if (!summary)
        return {};
    const QMap<QString, Row>& rows = *summary;
    // Docker's own reclaimable figure fits here, since pruneImages() leaves the containers alone
    // and their images stay.
    if (!rows.contains(QStringLiteral("Images")) || rows.value(QStringLiteral("Images")).reclaimable < 1)
        return {};
    const Row images = rows.value(QStringLiteral("Images"));
    const QString detail =
        label(*engine) + QStringLiteral(" \u00B7 ") + QString::number(std::max(images.total - images.active, 0))
        + QStringLiteral(" of ") + QString::number(images.total)
        + QStringLiteral(
            " images used by no container \u00B7 \u201Cdocker image prune -a\u201D \u00B7 can be pulled or "
            "built again");
    return {offer(DiskOffer::Kind::dockerImages, *engine, QStringLiteral("Docker on This Computer: Unused Images"),
                  detail, images.reclaimable)};
}

Cleanup runDockerCleanup(std::stop_token stop)
{
    const std::optional<Engine> engine = localDocker();
    if (!engine)
        return {};
    // Containers go first: image prune -a spares every image that a container uses, even a stopped
    // one. The -f flag skips the confirmation question, which nobody could answer here.
    const std::vector<QStringList> steps{
        {QStringLiteral("container"), QStringLiteral("prune"), QStringLiteral("-f")},
        {QStringLiteral("builder"), QStringLiteral("prune"), QStringLiteral("-a"), QStringLiteral("-f")},
        {QStringLiteral("image"), QStringLiteral("prune"), QStringLiteral("-a"), QStringLiteral("-f")},
    };
    Cleanup cleanup;
    for (const QStringList& step : steps) {
        // The limit of 1200 seconds applies to each step, so the three together can take an hour.
        const auto result = docker(*engine, step, 1200, stop);
        // A step that fails does not hold back the next. One success makes the whole cleanup
        // succeed, and the sum holds only the steps that succeeded.
        if (!result)
            continue;
        if (!result->succeeded()) {
            qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: docker ") + step.join(u' ')
                    + QStringLiteral(": ") + result->errorOutput.trimmed();
            continue;
        }
        cleanup.succeeded = true;
        cleanup.reclaimed += reclaimedIn(result->output);
    }
    return cleanup;
}

std::optional<QString> pruneImages(std::stop_token stop)
{
    const std::optional<Engine> engine = localDocker();
    if (!engine)
        return std::nullopt;
    const auto result = docker(
        *engine, {QStringLiteral("image"), QStringLiteral("prune"), QStringLiteral("-a"), QStringLiteral("-f")}, 900,
        stop);
    if (!result || !result->succeeded())
        return std::nullopt;
    // Returns the text after the mark, such as a blank and 1.2GB, neither trimmed nor turned into
    // a number.
    return result->output.split(reclaimedMark).last();
}

} // namespace tavrin::DockerOffers
