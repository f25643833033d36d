/*
 * Sizes folders first, then divides those sizes among the areas, so attribute() works on plain
 * data without touching the disk. measure() fills an Inputs from the home walk, the system walk
 * and the swap list and hands it over. There an Attribution takes paths one after another and
 * remembers them as claims; the first claim on a folder keeps its bytes, so the order of the calls
 * decides the result. Used space beyond the measured sizes becomes the invisible area.
 */
#include "Tavrin/Disk/DiskMapMeasure.h"

#include "Tavrin/Disk/DiskLog.h"
#include "Tavrin/Platform/ProcText.h"
#include "common/Concurrently.h"
#include "common/Locations.h"
#include "common/SpaceWalker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>

namespace tavrin::DiskMap {
namespace {

// "/usr/local" gives "/usr", and "/usr" gives "/". The root is thus its own parent, so callers
// looking for children must leave out the folder itself.
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The slash added to the claim ends the match at a whole name: a claim on /home/u/go covers
// /home/u/go/bin but not /home/u/gopher.
bool coveredBy(const QString& path, const QStringList& claimed)
{
    return std::any_of(claimed.begin(), claimed.end(),
                       [&path](const QString& claim) { return path == claim || path.startsWith(claim + u'/'); });
}

// Collects the totals and rows of one report. It keeps only a reference to the inputs, so they
// must outlive it.
class Attribution final {
public:
    explicit Attribution(const Inputs& inputs) : m_in(inputs) {}

    void add(DiskArea area, const QString& path, qint64 bytes)
    {
        m_bytes[diskArea::toString(area)] += bytes;
        m_rows[diskArea::toString(area)].push_back({path, bytes});
    }

    // A root or container folder: its size without what earlier claims below it hold.
    void take(DiskArea area, const QString& path)
    {
        const qint64 size = m_in.sizes.value(path, 0);
        if (size < 1 || coveredBy(path, m_claimed))
            return;
        // With .cache at 10 GB and .cache/huggingface claimed earlier at 4 GB, .cache gets a row
        // of 6 GB.
        qint64 net = size;
        for (const QString& claim : m_claimed)
            if (claim.startsWith(path + u'/'))
                net -= m_in.sizes.value(claim, 0);
        // Claimed even when nothing is left over, so that unclaimed() neither lists the folder nor
        // descends into it.
        m_claimed << path;
        if (net >= 1)
            add(area, path, net);
    }

    // These paths lie outside the home folder and make no claims, so the caller subtracts nested
    // folders itself. A missing folder gets no row.
    void outside(DiskArea area, const QString& path, qint64 bytes)
    {
        if (bytes > 0)
            add(area, path, bytes);
    }

    void projects()
    {
        const QString& home = m_in.home;
        for (const QString& folder : m_in.watchFolders) {
            if (folder != home && !folder.startsWith(home + u'/'))
                continue;
            std::vector<std::pair<QString, qint64>> found;
            for (auto it = m_in.sizes.cbegin(); it != m_in.sizes.cend(); ++it)
                if (it.value() >= 1 && it.key() != folder && parentOf(it.key()) == folder)
                    found.emplace_back(it.key(), it.value());
            // The hash has no fixed order. Sorting by path gives rows of equal size the same order
            // in every run, as report() sorts stably.
            std::sort(found.begin(), found.end());
            for (const auto& [path, bytes] : found)
                if (!coveredBy(path, m_claimed))
                    add(DiskArea::projekte, path, bytes);
            // Claimed only after its rows are added: claimed earlier, the folder would cover its
            // own projects.
            if (m_in.sizes.contains(folder))
                m_claimed << folder;
        }
    }

    void homeRest()
    {
        const qint64 total = m_in.sizes.value(m_in.home, 0);
        qint64 claimedBytes = 0;
        for (const QString& claim : m_claimed) {
            // A claim inside another is already part of the outer one's size. Claims of 10 GB for
            // .cache and 4 GB for .cache/huggingface inside it take off 10, not 14.
            const bool nested = std::any_of(m_claimed.begin(), m_claimed.end(),
                                            [&claim](const QString& other) { return claim.startsWith(other + u'/'); });
            if (!nested)
                claimedBytes += m_in.sizes.value(claim, 0);
        }
        const qint64 rest = total - claimedBytes;
        if (rest < 1)
            return;
        // The total can exceed the sum of the rows: files lying directly in the home folder belong
        // to no listed sub-folder.
        m_bytes[diskArea::toString(DiskArea::sonstiges)] += rest;
        auto& rows = m_rows[diskArea::toString(DiskArea::sonstiges)];
        const auto extra = unclaimed(m_in.home, m_in.sizes, m_claimed);
        rows.insert(rows.end(), extra.begin(), extra.end());
    }

    DiskMapReport report(qint64 hidden) const
    {
        DiskMapReport result;
        result.fullAccess = m_in.fullAccess;
        result.used = m_in.dataUsed;
        result.bytesByArea = m_bytes;
        // The remainder is negative when the folders add up to more than the volume's used bytes;
        // it is then dropped. This area has a total but no rows.
        if (hidden > 0)
            result.bytesByArea[diskArea::toString(DiskArea::unsichtbar)] = hidden;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            auto rows = it.value();
            std::stable_sort(rows.begin(), rows.end(),
                             [](const DiskMapEntry& a, const DiskMapEntry& b) { return a.bytes > b.bytes; });
            result.entriesByArea.insert(it.key(), rows);
        }
        return result;
    }

    QStringList& claimed() { return m_claimed; }

private:
    const Inputs& m_in;
    QMap<QString, qint64> m_bytes;
    QMap<QString, std::vector<DiskMapEntry>> m_rows;
    QStringList m_claimed;
};

QStringList underHome(const QString& home, std::initializer_list<const char*> rest)
{
    QStringList paths;
    for (const char* piece : rest)
        paths << home + u'/' + QString::fromUtf8(piece);
    return paths;
}

} // namespace

QStringList containerData(const QString& home)
{
    return underHome(home, {".local/share/docker", ".local/share/containers", ".docker/desktop"});
}

// The order inside an area counts, because a folder claimed first covers everything below it. The
// order of the areas does not: attribute() picks them by its own list.
std::vector<std::pair<DiskArea, QStringList>> roots(const QString& home)
{
    QStringList tools = underHome(home,
                                  {"Android",
                                   ".android",
                                   ".gradle",
                                   ".nvm",
                                   ".rustup",
                                   ".cargo",
                                   ".pub-cache",
                                   ".npm",
                                   ".local/share/pnpm",
                                   ".local/share/uv",
                                   ".cache/uv",
                                   ".dartServer",
                                   ".cocoapods",
                                   ".bun",
                                   ".deno",
                                   "go",
                                   ".m2",
                                   ".cache/pip",
                                   ".pyenv",
                                   ".expo",
                                   ".cache/codex-runtimes"});
    // .cache must stay last: claimed before .cache/uv or .cache/pip, it would cover them and they
    // would lose their own rows.
    tools << containerData(home) << home + QStringLiteral("/.cache");
    return {
        {DiskArea::werkzeuge, tools},
        {DiskArea::modelle,
         underHome(home,
                   {".ollama", ".cache/huggingface", "models", ".litert-lm", ".unsloth", ".lmstudio",
                    ".cache/lm-studio", ".cache/3dcoder"})},
        {DiskArea::agenten,
         underHome(home, {".claude", ".codex", ".hermes", ".config/Claude", ".cursor", ".gemini", ".agents"})},
        {DiskArea::geschuetzt,
         underHome(home,
                   {"Pictures", "Videos", "Music", "Documents", "Desktop", "Downloads", ".local/share/Trash",
                    ".thunderbird", ".local/share/evolution"})},
        {DiskArea::programme, underHome(home, {".local/share/flatpak", ".local/share/Steam", "Applications"})},
    };
}

// attribute() counts each of these whole as explained space, so a folder added here also needs an
// outside() row there, or its bytes would show in no area.
const QStringList& systemRoots()
{
    static const QStringList paths{QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/var"),
                                   QStringLiteral("/snap"), QStringLiteral("/srv")};
    return paths;
}

// One deadline covers all the paths together. An unfinished walk gives an empty result, which
// attribute() reads as size 0, leaving those bytes in the invisible area.
Sizes walk(const QStringList& paths, int depth, int timeoutSeconds, Urgency urgency)
{
    std::vector<std::string> starts;
    for (const QString& path : paths)
        starts.push_back(QFile::encodeName(path).toStdString());
    SpaceWalker::Options options = SpaceWalker::backgroundOptions();
    // The user waits for this one: it runs beside their work, not after it.
    if (urgency == Urgency::user)
        options.idle = false;
    options.depth = depth;
    options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    const SpaceWalker::Report report = SpaceWalker::walk(starts, options);
    // A walk cut short holds only part of the tree: nothing of it is trusted.
    if (report.stopped)
        return {};
    if (report.unreadable > 0)
        qCInfo(lcDisk) << "Disk map:" << report.unreadable << "entries could not be read below" << paths;
    Sizes sizes;
    for (const SpaceWalker::Folder& folder : report.folders) {
        // A folder whose name is not UTF-8 gets no row of its own, as no text names it: its bytes
        // stay in the folder above it.
        const QByteArray raw = QByteArray::fromStdString(folder.path);
        const QString path = QString::fromUtf8(raw);
        // Invalid bytes decode to replacement characters, so encoding the text again gives
        // different bytes and reveals such a name.
        if (path.toUtf8() == raw)
            sizes.insert(path, folder.bytes);
    }
    return sizes;
}

Sizes walkSystem(int timeoutSeconds)
{
    const QString base = locations::systemRoot();
    if (base == u'/')
        return walk(systemRoots(), 2, timeoutSeconds);
    QStringList paths;
    for (const QString& root : systemRoots())
        paths << base + root;
    const Sizes found = walk(paths, 2, timeoutSeconds);
    Sizes sizes;
    // Stripping the base turns /tmp/root/usr/local back into /usr/local, the form attribute()
    // looks up.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.key().startsWith(base + u'/'))
            sizes.insert(it.key().mid(base.size()), it.value());
    return sizes;
}

// projects() needs the level below each watch folder, hence one more than its number of pieces:
// ~/code/work has two and needs depth 3, ~/a/b/c needs 4.
int homeDepth(const QString& home, const QStringList& watchFolders)
{
    int deepest = 0;
    for (const QString& folder : watchFolders) {
        if (!folder.startsWith(home + u'/'))
            continue;
        const int pieces = int(folder.mid(home.size() + 1).split(u'/', Qt::SkipEmptyParts).size());
        deepest = std::max(deepest, pieces + 1);
    }
    return deepest == 0 ? 3 : std::clamp(deepest, 3, 5);
}

// Skips the heading row and adds up rows such as "/swapfile file 2097148 0 -2", whose third cell
// is in kilobytes: 2097148 * 1024 = 2147479552 bytes.
qint64 swapFileBytes(const QString& procSwaps)
{
    qint64 total = 0;
    const QStringList lines = procSwaps.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList cells = lines[i].split(blanks, Qt::SkipEmptyParts);
        if (cells.size() < 3 || cells[1] != QLatin1String("file"))
            continue;
        bool ok = false;
        const qint64 kilobytes = cells[2].toLongLong(&ok);
        if (ok)
            total += kilobytes * 1024;
    }
    return total;
}

// Projects are claimed first, so that code kept in a personal folder counts as projects: with
// ~/Documents at 50 GB and a watch folder ~/Documents/code at 30 GB, the personal area gets 20 GB.
DiskMapReport attribute(const Inputs& in)
{
    Attribution map(in);
    map.projects();
    for (const QString& folder : containerData(in.home))
        map.take(DiskArea::werkzeuge, folder);
    const auto table = roots(in.home);
    // Models go before tools because the tools end with ~/.cache: taken first, it would swallow
    // ~/.cache/huggingface.
    for (const DiskArea area :
         {DiskArea::geschuetzt, DiskArea::agenten, DiskArea::modelle, DiskArea::werkzeuge, DiskArea::programme})
        for (const auto& [rootArea, folders] : table)
            if (rootArea == area)
                for (const QString& folder : folders)
                    map.take(area, folder);

    const auto out = [&in](const char* path) { return in.outside.value(QString::fromUtf8(path), 0); };
    map.outside(DiskArea::programme, QStringLiteral("/snap"), out("/snap"));
    map.outside(DiskArea::programme, QStringLiteral("/var/lib/flatpak"), out("/var/lib/flatpak"));
    // Here /opt holds applications with folders of their own, the ones the unused-app offer
    // names: it counts with the apps.
    map.outside(DiskArea::programme, QStringLiteral("/opt"), out("/opt"));
    map.outside(DiskArea::werkzeuge, QStringLiteral("/usr/local"), out("/usr/local"));
    map.outside(DiskArea::werkzeuge, QStringLiteral("/var/lib/docker"), out("/var/lib/docker"));
    map.outside(DiskArea::system, QStringLiteral("/usr"), out("/usr") - out("/usr/local"));
    map.outside(DiskArea::system, QStringLiteral("/var"),
                out("/var") - out("/var/lib/docker") - out("/var/lib/flatpak"));
    map.outside(DiskArea::sonstiges, QStringLiteral("/srv"), out("/srv"));
    if (in.swapFiles >= 1)
        map.add(DiskArea::system, QStringLiteral("swap:vm"), in.swapFiles);

    // Only now are the claims complete; run earlier, this would count folders as rest that an area
    // takes afterwards.
    map.homeRest();

    // The system roots enter whole, since the rows above only divide them up; adding /usr/local
    // too would count it twice. With 200 GB used, 120 in the home folder, 60 in the system roots
    // and 4 of swap, 16 GB are invisible.
    qint64 explained = in.sizes.value(in.home, 0) + in.swapFiles;
    for (const QString& root : systemRoots())
        explained += in.outside.value(root, 0);
    return map.report(in.dataUsed - explained);
}

// A folder that holds a claim is replaced by its unclaimed sub-folders, level by level: a claim on
// ~/.config/Claude keeps ~/.config itself off the list, but its other sub-folders get rows.
std::vector<DiskMapEntry> unclaimed(const QString& under, const Sizes& sizes, const QStringList& claimed)
{
    QStringList kids;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        if (it.key() != under && parentOf(it.key()) == under)
            kids << it.key();
    kids.sort();
    std::vector<DiskMapEntry> rows;
    for (const QString& kid : kids) {
        if (claimed.contains(kid))
            continue;
        const bool holdsClaim = std::any_of(claimed.begin(), claimed.end(),
                                            [&kid](const QString& claim) { return claim.startsWith(kid + u'/'); });
        if (holdsClaim) {
            const auto deeper = unclaimed(kid, sizes, claimed);
            rows.insert(rows.end(), deeper.begin(), deeper.end());
        } else if (sizes.value(kid) >= 1) {
            rows.push_back({kid, sizes.value(kid)});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DiskMapEntry& a, const DiskMapEntry& b) { return a.bytes > b.bytes; });
    return rows;
}

// `step` must hold a function, as it is called unchecked, and it may run on another thread than
// the caller's.
DiskMapReport measure(const QStringList& watchFolders, qint64 volumeUsed, const Step& step)
{
    Inputs in;
    in.home = locations::homeDir();
    in.watchFolders = watchFolders;
    in.fullAccess = hasFullAccess(in.home);
    step(QStringLiteral("Home folder"));
    // The system folders are walked beside the home folder, so the measurement takes about as
    // long as the longer of the two.
    runConcurrently({[&] {
                         // The two tasks write different members of `in`, so they need no lock;
                         // both must be done before attribute() reads them.
                         in.sizes = walk({in.home}, homeDepth(in.home, watchFolders), 1800);
                         step(QStringLiteral("System folders"));
                     },
                     [&in] { in.outside = walkSystem(600); }});
    if (const std::optional<QByteArray> swaps = ProcText::read(QStringLiteral("/proc/swaps")))
        in.swapFiles = swapFileBytes(QString::fromUtf8(*swaps));
    in.dataUsed = volumeUsed;
    return attribute(in);
}

// The walk also reports the folder itself, which is left out. Sub-folders of 0 bytes keep their
// rows; a walk that runs out of time gives none.
std::vector<DiskMapEntry> children(const QString& folder)
{
    const Sizes sizes = walk({folder}, 1, 600, Urgency::user);
    std::vector<DiskMapEntry> rows;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        if (it.key() != folder)
            rows.push_back({it.key(), it.value()});
    std::sort(rows.begin(), rows.end(), [](const DiskMapEntry& a, const DiskMapEntry& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.path < b.path;
    });
    return rows;
}

// Listing a folder takes the read permission and reaching its entries the search permission, so
// both are asked for.
bool hasFullAccess(const QString& home)
{
    // Linux has no privacy gate over the home folder: only a folder that cannot be listed
    // hides its contents from the walk.
    for (const char* name : {"Documents", "Pictures", "Desktop"}) {
        const QString path = home + u'/' + QString::fromUtf8(name);
        if (QFileInfo::exists(path))
            return QFileInfo(path).isReadable() && QFileInfo(path).isExecutable();
    }
    return true;
}

} // namespace tavrin::DiskMap
