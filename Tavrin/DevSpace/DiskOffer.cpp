/*
 * Describes the kinds of offers through one table that holds each kind's raw name and its words
 * for counting. Turning a kind into text, reading it back, listing the kinds and writing the count
 * line all go through that table, so they cannot disagree. The factories fill a plain offer, and
 * its kind together with its key gives the id.
 */
#include "Tavrin/DevSpace/DiskOffer.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin {

namespace {

struct KindWords {
    DiskOffer::Kind kind;
    const char* raw;
    const char* one;
    const char* several;
};

using K = DiskOffer::Kind;

// The rows must stand in the order of the enum's cases, because wordsOf() uses the case's number
// as the index; a row out of place would hand one kind the name of another. Null words keep a kind
// out of countLine().
const std::array<KindWords, 20> kindWords{{
    {K::worktree, "worktree", "agent copy", "agent copies"},
    {K::runtime, "runtime", "runtime", "runtimes"},
    {K::ollama, "ollama", "Ollama model", "Ollama models"},
    {K::hfModel, "hfModel", "HF model", "HF models"},
    {K::codexArchive, "codexArchive", "session archive", "session archives"},
    {K::brewCleanup, "brewCleanup", "Homebrew cleanup", "Homebrew cleanups"},
    {K::androidImage, "androidImage", "Android image", "Android images"},
    {K::nodeVersion, "nodeVersion", "Node version", "Node versions"},
    {K::dockerImages, "dockerImages", "Docker cleanup", "Docker cleanups"},
    {K::chromeClones, "chromeClones", "Chrome copies", "Chrome copies"},
    {K::buildFiles, "buildFiles", "project\u2019s build files", "projects\u2019 build files"},
    {K::ignoredFolder, "ignoredFolder", "ignored folder", "ignored folders"},
    {K::dockerCleanup, "dockerCleanup", "Docker cleanup", "Docker cleanups"},
    {K::tempFolder, "tempFolder", "temp folder", "temp folders"},
    {K::transcripts, "transcripts", "set of old logs", "sets of old logs"},
    {K::app, "app", "app", "apps"},
    {K::comesBack, "comesBack", "cache", "caches"},
    {K::pnpmStore, "pnpmStore", "pnpm store", "pnpm stores"},
    {K::folder, "folder", nullptr, nullptr},
    {K::emptyTrash, "emptyTrash", nullptr, nullptr},
}};

const KindWords& wordsOf(K kind)
{
    // at() throws for a number beyond the table instead of reading past its end.
    return kindWords.at(static_cast<std::size_t>(kind));
}

} // namespace

const std::array<DiskOffer::Kind, 20>& DiskOffer::allKinds()
{
    // Built from the table on the first call and shared afterwards, so a new row needs no second
    // list.
    static const std::array<Kind, 20> kinds = [] {
        std::array<Kind, 20> all{};
        std::transform(kindWords.begin(), kindWords.end(), all.begin(), [](const KindWords& w) { return w.kind; });
        return all;
    }();
    return kinds;
}

QString DiskOffer::toString(Kind kind)
{
    return QString::fromLatin1(wordsOf(kind).raw);
}

std::optional<DiskOffer::Kind> DiskOffer::kindFromString(const QString& text)
{
    for (const KindWords& words : kindWords)
        if (text == QLatin1String(words.raw))
            return words.kind;
    return std::nullopt;
}

QString DiskOffer::id() const
{
    // The kind keeps offers with the same key apart: dockerImages:default and
    // dockerCleanup:default are two ids.
    return toString(kind) + u':' + key;
}

bool DiskOffer::goesToTrash() const
{
    return kind == Kind::ignoredFolder || kind == Kind::app || kind == Kind::folder;
}

DiskOffer DiskOffer::made(Kind kind, QString key, QString title, QString detail, qint64 bytes, DevSpace::Tier tier,
                          QString area)
{
    DiskOffer offer;
    offer.kind = kind;
    offer.key = std::move(key);
    offer.title = std::move(title);
    offer.detail = std::move(detail);
    offer.bytes = bytes;
    offer.tier = tier;
    offer.area = std::move(area);
    return offer;
}

DiskOffer DiskOffer::folderOffer(const QString& path, qint64 bytes, const QString& area)
{
    // The title is the last part of the path, so the path must not end in a slash: QFileInfo gives
    // an empty file name for one that does.
    return made(Kind::folder, path, QFileInfo(path).fileName(), {}, bytes, DevSpace::Tier::inGebrauch, area);
}

DiskOffer DiskOffer::trashOffer(const QString& trashFolder, qint64 bytes)
{
    return made(Kind::emptyTrash, trashFolder, QStringLiteral("Trash"), {}, bytes, DevSpace::Tier::inGebrauch,
                QStringLiteral("geschuetzt"));
}

QString DiskOffers::countLine(const std::vector<DiskOffer>& offers)
{
    QStringList parts;
    for (const KindWords& words : kindWords) {
        if (!words.one)
            continue;
        const auto count = std::count_if(offers.begin(), offers.end(),
                                         [&words](const DiskOffer& offer) { return offer.kind == words.kind; });
        // The words are read as UTF-8 because some hold a typographic apostrophe, while the raw
        // names are ASCII and need only Latin-1.
        if (count > 0)
            parts.append(QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? words.one : words.several));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace tavrin
