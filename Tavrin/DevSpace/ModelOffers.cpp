/*
 * Builds removal offers from three folders below the home folder, judging age by modification
 * times against one limit of 30 days. For Ollama and Hugging Face the age picks the tier; for
 * Codex it decides which files are included, under a fixed tier. Sizes come from the manifests,
 * from measured folders and from allocated blocks respectively. A finder that comes upon nothing
 * returns an empty list.
 */
#include "Tavrin/DevSpace/ModelOffers.h"

#include "Tavrin/DevSpace/DiskUsage.h"
#include "common/BoundedRead.h"
#include "common/Formatters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace tavrin::ModelOffers {

namespace {

// In seconds: 30 days of 86,400 each.
constexpr qint64 stale = 2'592'000;

QString when(const std::optional<QDateTime>& date, const QDateTime& now)
{
    return date ? formatters::relativeNamed(*date, now) : QStringLiteral("?");
}

std::optional<QDateTime> modified(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified().toUTC();
}

bool older(const QDateTime& date, const QDateTime& now)
{
    // Exactly 30 days is not old yet. A date in the future gives negative seconds and so counts as
    // recent.
    return date.secsTo(now) > stale;
}

qint64 sizeMember(const QJsonValue& value)
{
    // A value that is no object, or a size that is missing or not a number, counts as 0, so an odd
    // manifest lowers the sum instead of failing.
    const QJsonValue size = value.toObject().value(QStringLiteral("size"));
    return size.isDouble() ? qint64(size.toDouble()) : 0;
}

// The allocated size on disk, as du counts it.
qint64 allocated(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // On Linux st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks
    // are 4096 bytes. A sparse file therefore counts less than its length.
    return qint64(status.st_blocks) * 512;
}

DiskOffer modelOffer(DiskOffer::Kind kind, QString key, QString title, QString detail, qint64 bytes,
                     DevSpace::Tier tier)
{
    return DiskOffer::made(kind, std::move(key), std::move(title), std::move(detail), bytes, tier,
                           QStringLiteral("modelle"));
}

} // namespace

std::vector<DiskOffer> ollamaModels(const QDateTime& now, const QString& home)
{
    const QString root = home + QStringLiteral("/.ollama/models/manifests");
    std::vector<DiskOffer> offers;
    QDirIterator walk(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QStringList pieces = path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
        // A manifest lies exactly four levels down: registry, namespace, model and tag. Files at
        // another depth are passed over.
        if (pieces.size() != 4)
            continue;
        const std::optional<QByteArray> text = files::readAll(path, files::cap::settings);
        if (!text)
            continue;
        const QJsonDocument manifest = QJsonDocument::fromJson(*text);
        if (!manifest.isObject())
            continue;
        // The size is the one the manifest states for the config and the layers. A layer that two
        // models share counts in both.
        qint64 bytes = sizeMember(manifest.object().value(QStringLiteral("config")));
        for (const QJsonValue& layer : manifest.object().value(QStringLiteral("layers")).toArray())
            bytes += sizeMember(layer);
        const bool shortName = pieces[0] == QLatin1String(defaultRegistry) && pieces[1] == QLatin1String("library");
        // registry.ollama.ai/library/llama3/8b becomes "llama3:8b", while
        // registry.ollama.ai/team/phi/latest becomes "registry.ollama.ai/team/phi:latest". The
        // name is also the offer's key, by which the recheck finds the model again, so both must
        // keep building it the same way.
        const QString name = (shortName ? pieces[2] : pieces.mid(0, 3).join(u'/')) + u':' + pieces[3];
        const std::optional<QDateTime> pulled = modified(path);
        // A manifest whose time cannot be read counts as in use, the opposite of the choice in
        // hfModels().
        const DevSpace::Tier tier = pulled && older(*pulled, now) ? DevSpace::Tier::wahrscheinlich
                                                                  : DevSpace::Tier::inGebrauch;
        offers.push_back(modelOffer(DiskOffer::Kind::ollama, name, name,
                                    QStringLiteral("Ollama \u00B7 pulled ") + when(pulled, now)
                                        + QStringLiteral(" \u00B7 \u201Collama rm\u201D"),
                                    bytes, tier));
    }
    return offers;
}

std::vector<DiskOffer> hfModels(const QDateTime& now, const QString& home, std::stop_token stop)
{
    const QString root = home + QStringLiteral("/.cache/huggingface/hub");
    QStringList paths;
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(QStringLiteral("models--")))
            paths.append(root + u'/' + name);
    if (paths.isEmpty())
        return {};
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    std::vector<DiskOffer> offers;
    for (const QString& path : paths) {
        // Cuts off the eight characters of "models--" and turns each "--" that is left into a
        // slash: models--org--name becomes org/name.
        const QString id = QFileInfo(path).fileName().mid(8).replace(QStringLiteral("--"), QStringLiteral("/"));
        // A folder's modification time changes when an entry is added to or removed from it
        // directly, so this is the last time a snapshot came or went.
        const std::optional<QDateTime> loaded = modified(path + QStringLiteral("/snapshots"));
        // Without a snapshots folder there is no date, and the model is offered like an old one.
        const DevSpace::Tier tier = !loaded || older(*loaded, now) ? DevSpace::Tier::wahrscheinlich
                                                                   : DevSpace::Tier::inGebrauch;
        // A folder for which no size was measured is still offered, with 0 bytes.
        offers.push_back(modelOffer(DiskOffer::Kind::hfModel, path, id,
                                    QStringLiteral("Hugging Face \u00B7 last loaded ") + when(loaded, now),
                                    sizes.value(path, 0), tier));
    }
    return offers;
}

std::vector<DiskOffer> codexArchive(const QDateTime& now, const QString& home)
{
    const QString root = home + QStringLiteral("/.codex/archived_sessions");
    QStringList files;
    qint64 bytes = 0;
    QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        // isFile() follows links, so links need a test of their own; without it a linked file
        // outside the archive could be listed.
        if (!info.isFile() || info.isSymLink() || !older(info.lastModified().toUTC(), now))
            continue;
        files.append(path);
        bytes += allocated(path);
    }
    if (files.isEmpty())
        return {};
    DiskOffer offer = modelOffer(
        DiskOffer::Kind::codexArchive, root, QStringLiteral("Codex: Archived Sessions"),
        QString::number(files.size())
            + QStringLiteral(" older than 30 days \u00B7 the history of these sessions is gone "
                             "afterwards"),
        bytes, DevSpace::Tier::kannWeg);
    // Replaces the area that modelOffer() sets for the models.
    offer.area = QStringLiteral("agenten");
    // The key is the whole archive folder, but the list names just the old files counted above;
    // younger sessions are not in it.
    offer.files = files;
    return {offer};
}

} // namespace tavrin::ModelOffers
