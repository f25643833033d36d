/*
 * Turns what Homebrew, the Android SDK, nvm, pnpm and the app caches hold on the disk into
 * DiskOffer entries; nothing is deleted here. The finders that look at folders list the
 * candidates, drop what is still in use, measure the rest through DiskUsage::sizes and build the
 * entries with toolOffer, while the Homebrew one takes its figure from a dry run. imageInUse and
 * comesBackAllowed answer for a single path by reading the disk again, so their answer follows the
 * state at the time of the call and not that of an earlier listing. No results are kept between
 * calls.
 */
#include "Tavrin/DevSpace/ToolOffers.h"

#include "Tavrin/DevSpace/DevSpaceInventory.h"
#include "Tavrin/DevSpace/DeviceIni.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "common/BoundedRead.h"
#include "common/Formatters.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace tavrin::ToolOffers {

namespace {

// Decimal bytes, compared with the measured size: a cache folder below this is left out of
// comesBack.
constexpr qint64 smallestCache = 300'000'000;
constexpr qint64 smallestPnpmStore = 500'000'000;
// In seconds, since it is compared with secsTo(): 14 days × 86,400. A cache changed more recently
// than this counts as in use.
constexpr qint64 recentChange = 1'209'600;

// The names in a folder, hidden ones included, in no particular order. A folder that is missing,
// or a path that is a plain file, gives an empty list, which is why the nested loops below need no
// checks of their own. Callers that depend on an order must sort.
QStringList entries(const QString& folder, QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System)
{
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::NoSort);
}

// Nothing when the read gives nothing; an empty file gives an empty string instead. nodeVersions
// relies on that difference for the default alias.
std::optional<QString> readText(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::settings);
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

DiskOffer toolOffer(DiskOffer::Kind kind, QString key, QString title, QString detail, qint64 bytes, DevSpace::Tier tier)
{
    return DiskOffer::made(kind, std::move(key), std::move(title), std::move(detail), bytes, tier,
                           QStringLiteral("werkzeuge"));
}

// Drops the first character, the "v", and keeps the numeric pieces: "v20.11.1" becomes {20, 11,
// 1}. The lists compare element by element, so v9.11.2 sorts before v20.11.1, which a comparison
// as text would turn round. A piece that is not a number is left out.
QList<int> versionParts(const QString& name)
{
    QList<int> parts;
    for (const QString& piece : name.mid(1).split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (ok)
            parts.append(value);
    }
    return parts;
}

// Digit runs compare by value: 9.0 comes before 25.2.9519653.
bool numericallyBefore(const QString& a, const QString& b)
{
    // Cuts a name into alternating runs of digits and other characters: "25.2" gives "25", ".",
    // "2". Each run has at least one character, so front() below is valid.
    static const QRegularExpression runs(QStringLiteral("(\\d+|\\D+)"));
    auto left = runs.globalMatch(a);
    auto right = runs.globalMatch(b);
    while (left.hasNext() && right.hasNext()) {
        const QString x = left.next().captured(0);
        const QString y = right.next().captured(0);
        const bool numbers = x.front().isDigit() && y.front().isDigit();
        // Runs of equal value do not decide, and the loop goes on to the next pair. For 9.0 and
        // 25.2 the first pair, 9 and 25, already settles it.
        if (numbers && x.toULongLong() != y.toULongLong())
            return x.toULongLong() < y.toULongLong();
        if (!numbers && x != y)
            return x < y;
    }
    // The names agree as far as the shorter one goes, so the shorter comes first: 25.2 before
    // 25.2.1. Equal names give false, as std::sort requires of its comparison.
    return !left.hasNext() && right.hasNext();
}

// A variable that is set but empty counts as not set, so androidSdk falls through to its next
// choice instead of building paths from an empty folder.
std::optional<QString> envFolder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// The value of `key` in a device's "key=value" file; none when the file or the key is missing.
std::optional<QString> iniValue(const QString& file, const QString& key)
{
    // A missing file is read as empty text, in which no key is found, so both cases end the same
    // way for the caller.
    return DeviceIni::value(readText(file).value_or(QString()), key);
}

} // namespace

QString androidSdk(const QString& home)
{
    return envFolder("ANDROID_HOME")
        .value_or(envFolder("ANDROID_SDK_ROOT").value_or(home + QStringLiteral("/Android/Sdk")));
}

// comesBackFolders leaves these paths out by comparing whole strings, so they must be spelled the
// way it spells its own: `home`, "/.cache/" and the name.
QStringList developerCaches(const QString& home)
{
    QStringList paths{home + QStringLiteral("/.cache/huggingface")};
    for (const DevSpaceInventory::Cache& cache : DevSpaceInventory::caches(home))
        paths.append(cache.path);
    return paths;
}

std::optional<QString> brewBinary()
{
    return ToolLocator::find(QStringLiteral("brew"), {QStringLiteral("/home/linuxbrew/.linuxbrew/bin")});
}

// The unit is optional down to a plain "B", which has the factor 1: "512.3MB" gives 512,300,000.
// Text without the phrase, or a figure such as "1.2.3" that is no number, gives nothing and not
// zero.
std::optional<qint64> parseBrewFree(const QString& text)
{
    static const QRegularExpression phrase(QStringLiteral("free approximately ([0-9.]+)([KMGT]?B)"));
    const QRegularExpressionMatch match = phrase.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = match.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QString unit = match.captured(2);
    const double factor = unit == QLatin1String("TB") ? 1e12
        : unit == QLatin1String("GB")                 ? 1e9
        : unit == QLatin1String("MB")                 ? 1e6
        : unit == QLatin1String("KB")                 ? 1e3
                                                      : 1;
    // Rounded because a decimal fraction times the factor may land just below the whole number,
    // and a plain cast would cut it off.
    return qint64(std::llround(number * factor));
}

std::vector<DiskOffer> brewCleanup(std::stop_token stop)
{
    const std::optional<QString> brew = brewBinary();
    if (!brew)
        return {};
    // "-n" makes this a dry run: brew only reports what it would remove. Both output streams are
    // searched for the figure, and a run that names none makes no offer.
    const auto result = ToolRun::run(
        {*brew, {QStringLiteral("cleanup"), QStringLiteral("-n")}, {}, std::chrono::seconds(180), stop});
    if (!result)
        return {};
    const std::optional<qint64> bytes = parseBrewFree(result->output + result->errorOutput);
    if (!bytes)
        return {};
    return {toolOffer(DiskOffer::Kind::brewCleanup, *brew, QStringLiteral("Homebrew: Old Versions and Downloads"),
                      QStringLiteral("\u201Cbrew cleanup\u201D \u00B7 size from the dry run"), *bytes,
                      DevSpace::Tier::kannWeg)};
}

// Collects the device folders first and then reads each one's config.ini. A device is found by its
// ".avd" folder, by the path in its ".ini", or by both.
QSet<QString> imagesOfDevices(const QString& home)
{
    QStringList deviceFolders;
    for (const QString& avd : DevSpaceInventory::avdFolders(home)) {
        for (const QString& entry : entries(avd)) {
            if (entry.endsWith(QStringLiteral(".avd")))
                deviceFolders.append(avd + u'/' + entry);
            if (entry.endsWith(QStringLiteral(".ini")))
                if (const std::optional<QString> elsewhere = iniValue(avd + u'/' + entry, QStringLiteral("path")))
                    deviceFolders.append(QDir::cleanPath(*elsewhere));
        }
    }
    // A device in the usual place tends to be listed twice, once for its folder and once for its
    // ".ini"; this saves reading its config.ini again.
    deviceFolders.removeDuplicates();
    QSet<QString> used;
    for (const QString& device : deviceFolders)
        for (const QString& key : {QStringLiteral("image.sysdir.1"), QStringLiteral("image.sysdir.2")})
            if (const std::optional<QString> image = iniValue(device + QStringLiteral("/config.ini"), key))
                used.insert(QDir::cleanPath(*image));
    return used;
}

bool imageInUse(const QString& path, const QString& home)
{
    const QString image = QDir::cleanPath(path);
    const QSet<QString> used = imagesOfDevices(home);
    // A device may name its image relative to the SDK or by its full path, so both an equal path
    // and a matching end count. The slash before the id makes the match start at a folder name,
    // not in the middle of one.
    return std::any_of(used.begin(), used.end(),
                       [&image](const QString& id) { return image == id || image.endsWith(u'/' + id); });
}

std::vector<DiskOffer> androidImages(const QString& home, std::stop_token stop)
{
    const QString sdk = androidSdk(home);
    // Ids are kept relative to the SDK, in the form "system-images/API/TAG/ABI", because that is
    // what the set from imagesOfDevices is searched for.
    QStringList installed;
    const QString images = sdk + QStringLiteral("/system-images");
    for (const QString& api : entries(images))
        for (const QString& tag : entries(images + u'/' + api))
            for (const QString& abi : entries(images + u'/' + api + u'/' + tag))
                if (!abi.startsWith(u'.'))
                    installed.append(QStringLiteral("system-images/") + api + u'/' + tag + u'/' + abi);
    if (installed.isEmpty())
        return {};
    const QSet<QString> used = imagesOfDevices(home);
    // `paths` and `ids` run in parallel: the same index means the same image in both, and the loop
    // that builds the offers depends on it.
    QStringList paths;
    QStringList ids;
    for (const QString& id : installed) {
        if (used.contains(id))
            continue;
        ids.append(id);
        paths.append(sdk + u'/' + id);
    }
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    std::vector<DiskOffer> offers;
    for (qsizetype i = 0; i < paths.size(); ++i)
        offers.push_back(toolOffer(DiskOffer::Kind::androidImage, paths[i], ids[i].mid(14),
                                   QStringLiteral("Android system image \u00B7 used by no emulator"),
                                   sizes.value(paths[i], 0), DevSpace::Tier::wahrscheinlich));
    return offers;
}

// Keeps the newest installed version and, for each wish, the newest one that fits it. With
// v18.19.0, v18.20.4 and v20.11.1 installed and "18" wanted, v20.11.1 and v18.20.4 stay and
// v18.19.0 is not kept. A wish that fits no installed version adds nothing.
QSet<QString> keptNodeVersions(const QStringList& installed, const QStringList& wanted)
{
    QStringList sorted = installed;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return versionParts(a) < versionParts(b); });
    QSet<QString> kept;
    if (sorted.isEmpty())
        return kept;
    kept.insert(sorted.last());
    for (const QString& wish : wanted) {
        QString text = wish.trimmed();
        if (text.isEmpty())
            continue;
        if (!text.startsWith(u'v'))
            text.prepend(u'v');
        // Walks from the newest down and stops at the first fit, so a partial wish keeps one
        // version. The dot after the text prevents "v1" from matching v18.20.4.
        for (auto name = sorted.crbegin(); name != sorted.crend(); ++name) {
            if (*name == text || name->startsWith(text + u'.')) {
                kept.insert(*name);
                break;
            }
        }
    }
    return kept;
}

std::vector<DiskOffer> nodeVersions(const QStringList& watchFolders, const QString& home, std::stop_token stop)
{
    const QString root = home + QStringLiteral("/.nvm/versions/node");
    QStringList installed;
    for (const QString& name : entries(root))
        if (name.startsWith(u'v'))
            installed.append(name);
    // The newest version is kept in any case, so with fewer than two there is nothing to offer.
    if (installed.size() < 2)
        return {};
    QStringList wanted;
    if (const std::optional<QString> alias = readText(home + QStringLiteral("/.nvm/alias/default"))) {
        const QString text = alias->trimmed();
        if (text.isEmpty() || !(text.front().isDigit() || text.front() == u'v'))
            return {};
        wanted.append(text);
    }
    // Looks for an .nvmrc one level down: directly in each folder that lies in a watch folder. One
    // in the watch folder itself or deeper in a project is not read.
    for (const QString& watch : watchFolders)
        for (const QString& entry : entries(watch))
            if (const std::optional<QString> nvmrc = readText(watch + u'/' + entry + QStringLiteral("/.nvmrc")))
                wanted.append(*nvmrc);
    const QSet<QString> kept = keptNodeVersions(installed, wanted);
    QStringList paths;
    for (const QString& name : installed)
        if (!kept.contains(name))
            paths.append(root + u'/' + name);
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    std::vector<DiskOffer> offers;
    for (const QString& path : paths)
        offers.push_back(toolOffer(DiskOffer::Kind::nodeVersion, path,
                                   QStringLiteral("Node ") + QFileInfo(path).fileName(),
                                   QStringLiteral("nvm \u00B7 neither the default nor asked for in an .nvmrc"),
                                   sizes.value(path, 0), DevSpace::Tier::wahrscheinlich));
    return offers;
}

std::optional<QString> pnpmBinary(const QString& home)
{
    return ToolLocator::find(QStringLiteral("pnpm"), {home + QStringLiteral("/.local/share/pnpm")});
}

QString pnpmStorePath(const QString& home)
{
    return home + QStringLiteral("/.local/share/pnpm/store");
}

std::vector<DiskOffer> pnpmStore(const QString& home, std::stop_token stop)
{
    const std::optional<QString> pnpm = pnpmBinary(home);
    const QString store = pnpmStorePath(home);
    if (!pnpm || !QFileInfo(store).isDir())
        return {};
    // Only shows that pnpm can be started and ends well, since the offer depends on pnpm doing the
    // pruning. It comes before the measuring, so the store is not walked in vain.
    const auto version = ToolRun::run({*pnpm, {QStringLiteral("--version")}, {}, std::chrono::seconds(15), stop});
    if (!version || !version->succeeded())
        return {};
    // The size of the whole store, thus an upper limit for what pruning can free; the offer's
    // detail says so.
    const qint64 bytes = DiskUsage::sizes({store}, stop).value(store, 0);
    if (bytes < smallestPnpmStore)
        return {};
    return {
        toolOffer(DiskOffer::Kind::pnpmStore, store, QStringLiteral("pnpm: Packages No Project Uses"),
                  QStringLiteral("\u201Cpnpm store prune\u201D \u00B7 up to this size, pnpm alone knows how much is "
                                 "unused \u00B7 installed projects keep working"),
                  bytes, DevSpace::Tier::wahrscheinlich)};
}

// Lists candidates without measuring them; some may not exist, such as ~/.dartServer, and
// comesBack sorts those out. comesBackAllowed uses the same list as its permission, so a folder
// added here becomes both an offer and an allowed path.
std::vector<CacheCandidate> comesBackFolders(const QString& home)
{
    std::vector<CacheCandidate> candidates{
        {home + QStringLiteral("/.dartServer"), QStringLiteral("Dart Analyzer Cache"),
         QStringLiteral("the analyzer builds it again when a Dart project opens")},
    };
    const QString ndk = androidSdk(home) + QStringLiteral("/ndk");
    QStringList versions;
    for (const QString& name : entries(ndk))
        if (!name.isEmpty() && name.front().isDigit())
            versions.append(name);
    // The sort puts the newest NDK last, and removing the last keeps it off the list: of 21.4,
    // 25.2 and 26.1 the first two become candidates. A single NDK is never a candidate.
    std::sort(versions.begin(), versions.end(), numericallyBefore);
    if (!versions.isEmpty())
        versions.removeLast();
    for (const QString& version : versions)
        candidates.push_back({ndk + u'/' + version, QStringLiteral("Android NDK ") + version,
                              QStringLiteral("an older NDK; Gradle downloads it again if a project asks for it")});
    const QString caches = home + QStringLiteral("/.cache");
    const QStringList developer = developerCaches(home);
    const QString ownCache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Wibbelt");
    for (const QString& name : entries(caches)) {
        const QString path = caches + u'/' + name;
        // Left out are Playwright's browsers, hidden entries, the developer caches and the
        // application's own cache folder.
        if (name == QLatin1String("ms-playwright") || name.startsWith(u'.') || developer.contains(path)
            || path == ownCache)
            continue;
        candidates.push_back({path, QStringLiteral("App Cache: ") + name,
                              QStringLiteral("apps rebuild their caches; quit the app first")});
    }
    return candidates;
}

bool comesBackAllowed(const QString& path, const QString& home)
{
    if (path.contains(QStringLiteral("/../")))
        return false;
    // The list is built anew, so an NDK that has meanwhile become the newest is refused. The
    // comparison is exact: a folder below a candidate, or the same path with a trailing slash, is
    // refused too.
    const std::vector<CacheCandidate> candidates = comesBackFolders(home);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&path](const CacheCandidate& candidate) { return candidate.path == path; });
}

std::vector<DiskOffer> comesBack(const QString& home, const QDateTime& now, std::stop_token stop)
{
    // Candidates that exist are gathered first so that all of them are measured in one DiskUsage
    // call.
    std::vector<CacheCandidate> existing;
    QStringList paths;
    for (const CacheCandidate& candidate : comesBackFolders(home)) {
        if (!QFileInfo::exists(candidate.path))
            continue;
        existing.push_back(candidate);
        paths.append(candidate.path);
    }
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    std::vector<DiskOffer> offers;
    for (const CacheCandidate& candidate : existing) {
        const qint64 bytes = sizes.value(candidate.path, 0);
        if (bytes < smallestCache)
            continue;
        const QFileInfo info(candidate.path);
        const QDateTime changed = info.lastModified().toUTC();
        // A change 13 days ago is 1,123,200 seconds and counts as recent; one exactly 14 days ago
        // does not. A recent cache is still offered, but in the tier inGebrauch. Without a valid
        // date it counts as not recent, and the detail names no change.
        const bool recent = changed.isValid() && changed.secsTo(now) < recentChange;
        QString detail = candidate.why;
        if (changed.isValid())
            detail += QStringLiteral(" \u00B7 last change ") + formatters::relativeNamed(changed, now);
        offers.push_back(toolOffer(DiskOffer::Kind::comesBack, candidate.path, candidate.title, detail, bytes,
                                   recent ? DevSpace::Tier::inGebrauch : DevSpace::Tier::wahrscheinlich));
    }
    return offers;
}

} // namespace tavrin::ToolOffers
