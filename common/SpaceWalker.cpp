#include "common/SpaceWalker.h"

#include "common/BackgroundPriority.h"
#include "common/BeneathRoot.h"
#include "common/Concurrently.h"
#include "common/DirectoryEntries.h"
#include "common/FileDescriptor.h"
#include "common/FilePlace.h"
#include "common/WalkMemory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::SpaceWalker {

namespace {

constexpr std::size_t entryBuffer = 64 * 1024;
constexpr std::size_t widestWalk = 16;
// Folders the calling thread reads before it wakes the helpers.
constexpr std::size_t foldersReadAlone = 64;
// The file system stamps change times from a clock that may lag the walk's by a tick.
constexpr qint64 clockStepNs = 1'000'000'000;

using Place = FilePlace;
using Listing = WalkMemory::Listing;

// A thread of the walk's own, at background priority; `work` must outlive it.
std::thread startIdle(const std::function<void()>& work)
{
    return std::thread([&work] {
        ::pthread_setname_np(::pthread_self(), "walk");
        BackgroundPriority::lowerCallingThread();
        work();
    });
}

std::optional<Place> placeOf(int folder, const char* name, int flags)
{
    return filePlaceOf(folder, name, flags);
}

// A folder down to the listed depth: what lies directly in it adds to `own`; the totals are
// summed once the walk has ended. Only the task reading the folder touches its children.
struct Node final {
    std::string name;
    std::atomic<qint64> own{0};
    // The place of its start among the walk's starts.
    std::size_t start = 0;
    // Opened, on the start's mount.
    bool present = false;
    std::vector<std::unique_ptr<Node>> children;
};

struct Start final {
    std::string path;
    FileDescriptor folder;
    Place place;
    Node node;
};

// One folder to read: its path below its start ("." for the start itself), the node it is
// listed as (none below the depth), and the node its bytes add to.
struct Task final {
    Start* start = nullptr;
    std::string relative;
    int depth = 0;
    Node* node = nullptr;
    Node* owner = nullptr;
};

// Files with more than one link, by file system and inode, so that each counts once.
class SeenLinks final {
public:
    struct Seen {
        // The latest time the file may have got a name (nanoseconds since the epoch): its change
        // time when it was looked at, or when the listing that named it was made.
        qint64 namedBy = 0;
        // Where it counted, and how much; no node for a start that is a file.
        Node* owner = nullptr;
        qint64 bytes = 0;
    };

    bool firstTime(dev_t device, ino_t inode, const Seen& seen)
    {
        Shard& shard = shardOf(device, inode);
        const std::lock_guard guard(shard.lock);
        const auto [found, first] = shard.seen.try_emplace({device, inode}, seen);
        found->second.namedBy = std::max(found->second.namedBy, seen.namedBy);
        return first;
    }

    // Only once the walk's threads have ended.
    Seen* find(dev_t device, ino_t inode)
    {
        Shard& shard = shardOf(device, inode);
        const auto found = shard.seen.find({device, inode});
        return found == shard.seen.end() ? nullptr : &found->second;
    }

private:
    struct PairHash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& key) const
        {
            return std::hash<ino_t>{}(key.second) * 31 + std::hash<dev_t>{}(key.first);
        }
    };
    struct Shard {
        std::mutex lock;
        std::unordered_map<std::pair<dev_t, ino_t>, Seen, PairHash> seen;
    };

    Shard& shardOf(dev_t device, ino_t inode)
    {
        const std::size_t key = std::hash<ino_t>{}(inode) ^ (std::hash<dev_t>{}(device) << 1);
        return m_shards[key % m_shards.size()];
    }

    std::array<Shard, 64> m_shards;
};

// A folder taken from the memory with files it counted alone: should one of them have got a name
// the walk also counted, the folder is listed again.
struct Taken final {
    Start* start = nullptr;
    std::string relative;
    Node* owner = nullptr;
    WalkMemory::Stamp stamp;
    qint64 listedAt = 0;
    qint64 bytes = 0;
    std::vector<ino_t> alone;
};

// The folders not yet read, taken last-found-first so that the walk stays deep and the list short.
class Walk final {
public:
    explicit Walk(const Options& options)
        : m_options(options), m_listedAt(options.memory ? options.memory->now() : WalkMemory::Clock::time_point())
    {
    }

    // Whether a file of several names counts here, in `owner`: only the first time the walk meets it.
    bool firstName(const Place& place, Node* owner)
    {
        return m_links.firstTime(place.device, place.inode,
                                 {noteNamed(place.changed + clockStepNs), owner, place.bytes});
    }
    qint64 unreadable() const { return m_unreadable.load(); }
    bool stopped() const { return m_stopped; }
    bool enough() const { return m_options.enough > 0 && m_counted.load() >= m_options.enough; }
    qint64 listed() const { return m_listed.load(); }
    qint64 recalled() const { return m_recalled.load(); }

    // A file counted alone in a folder taken from the memory may since have got a second name the
    // walk counted too: each such folder is listed again, once the walk has ended, and counts as
    // it is. False when one of them changed meanwhile, so that the walk's figures are in doubt.
    bool settleTaken()
    {
        if (m_aloneBuffer.empty())
            m_aloneBuffer.resize(entryBuffer);
        const qint64 newest = m_newestNamed.load();
        for (const Taken& taken : m_taken)
            if (taken.listedAt < newest && gotNames(taken) && !listAgain(taken))
                return false;
        m_taken.clear();
        return true;
    }

    void add(Task task) { m_tasks.push_back(std::move(task)); }

    // Reads every folder queued and every folder found below them. A small tree is read on the
    // calling thread alone: most starts of a scan are a handful of folders, and waking the helpers
    // for each of them costs more than they save.
    void run(std::size_t width)
    {
        if (readAlone(width))
            return;
        if (!m_options.idle) {
            std::vector<std::function<void()>> workers(width, [this] { work(); });
            runConcurrently(std::move(workers), width);
            return;
        }
        // The calling thread is one of the walk's own, already lowered.
        const std::function<void()> helping = [this] { work(); };
        std::vector<std::thread> helpers;
        for (std::size_t i = 1; i < width; ++i)
            helpers.push_back(startIdle(helping));
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }

private:
    // True when the tree is read to its end (or stopped) before it grew wide or deep enough for
    // the helpers.
    bool readAlone(std::size_t width)
    {
        if (m_aloneBuffer.empty())
            m_aloneBuffer.resize(entryBuffer);
        std::vector<Task> found;
        for (std::size_t done = 0; done < foldersReadAlone; ++done) {
            if (m_tasks.empty())
                return true;
            if (m_tasks.size() >= width)
                return false;
            if (shouldStop()) {
                m_stopped = true;
                m_tasks.clear();
                return true;
            }
            Task task = std::move(m_tasks.back());
            m_tasks.pop_back();
            read(task, m_aloneBuffer, found);
            for (Task& next : found)
                m_tasks.push_back(std::move(next));
            found.clear();
        }
        return m_tasks.empty();
    }

    void work()
    {
        std::vector<char> buffer(entryBuffer);
        std::vector<Task> found;
        for (;;) {
            Task task;
            {
                std::unique_lock guard(m_lock);
                m_wake.wait(guard, [this] { return !m_tasks.empty() || m_busy == 0; });
                if (m_tasks.empty())
                    return;
                if (shouldStop()) {
                    m_stopped = true;
                    m_tasks.clear();
                    m_wake.notify_all();
                    return;
                }
                task = std::move(m_tasks.back());
                m_tasks.pop_back();
                ++m_busy;
            }
            read(task, buffer, found);
            const std::lock_guard guard(m_lock);
            --m_busy;
            const bool more = !found.empty();
            for (Task& next : found)
                m_tasks.push_back(std::move(next));
            found.clear();
            if (more || m_busy == 0)
                m_wake.notify_all();
        }
    }

    bool shouldStop() const
    {
        return m_options.stop.stop_requested() || std::chrono::steady_clock::now() >= m_options.deadline || enough();
    }

    // A chain of folders deeper than one path can name (PATH_MAX) is opened piece by piece, each
    // piece below the folder the last one opened: no folder is left out for its depth.
    static int openBelow(int start, const std::string& relative)
    {
        constexpr std::size_t piece = PATH_MAX / 2;
        if (relative.size() < piece)
            return openPiece(start, relative);
        FileDescriptor reached;
        int from = start;
        std::size_t begin = 0;
        while (begin < relative.size()) {
            std::size_t end = relative.size();
            if (end - begin >= piece) {
                end = relative.rfind('/', begin + piece);
                if (end == std::string::npos || end <= begin) {
                    errno = ENAMETOOLONG; // one name longer than a path: no file system holds it
                    return -1;
                }
            }
            const int next = openPiece(from, relative.substr(begin, end - begin));
            if (next < 0)
                return -1;
            reached = FileDescriptor(next);
            from = next;
            begin = end + 1;
        }
        return reached.release();
    }

    static int openPiece(int start, const std::string& relative)
    {
        static std::atomic<bool> plainOpen{false};
        if (!plainOpen.load(std::memory_order_relaxed)) {
            const int fd = beneath::openAt2(start, relative.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW,
                                            RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS
                                                | RESOLVE_NO_XDEV);
            if (fd >= 0 || errno != ENOSYS)
                return fd;
            plainOpen.store(true, std::memory_order_relaxed);
        }
        // Without openat2 a link on the way is followed, but the mount check below still holds.
        return ::openat(start, relative.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }

    // Opens the task's folder; its own blocks go to the owner once it is known to lie on the
    // start's mount.
    FileDescriptor open(const Task& task, Place& opened)
    {
        if (task.relative == ".") {
            countOwn(task, task.start->place);
            opened = task.start->place;
            return FileDescriptor(::fcntl(task.start->folder.get(), F_DUPFD_CLOEXEC, 0));
        }
        FileDescriptor folder(openBelow(task.start->folder.get(), task.relative));
        if (!folder.isOpen()) {
            // Another mount, a link or file where a folder was, or gone: nothing of it counts.
            if (errno == EXDEV || errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                return {};
            ++m_unreadable;
            const std::optional<Place> place = placeOf(task.start->folder.get(), task.relative.c_str(), 0);
            if (place && place->sameMount(task.start->place) && S_ISDIR(place->mode))
                countOwn(task, *place);
            return {};
        }
        const std::optional<Place> place = filePlaceOf(folder.get());
        if (!place || !place->sameMount(task.start->place))
            return {};
        countOwn(task, *place);
        opened = *place;
        return folder;
    }

    void countOwn(const Task& task, const Place& place)
    {
        if (task.node)
            task.node->present = true;
        task.owner->own += place.bytes;
        m_counted += place.bytes;
    }

    // What the memory holds of a folder that did not change since it was listed.
    std::optional<WalkMemory::Recalled> recall(const WalkMemory::Stamp& stamp)
    {
        if (!m_options.memory || m_options.afresh)
            return std::nullopt;
        return m_options.memory->recall(stamp);
    }

    void take(const Task& task, WalkMemory::Recalled recalled, const WalkMemory::Stamp& stamp, std::vector<Task>& found)
    {
        Listing& listing = recalled.listing;
        const qint64 listedAt =
            std::chrono::duration_cast<std::chrono::nanoseconds>(recalled.listedAt.time_since_epoch()).count();
        qint64 bytes = listing.bytes;
        for (const auto& [inode, linkedBytes] : listing.linked)
            if (m_links.firstTime(stamp.device, inode, {noteNamed(listedAt), task.owner, linkedBytes}))
                bytes += linkedBytes;
        for (const Listing::Child& child : listing.folders)
            found.push_back(below(task, child.name.c_str()));
        task.owner->own += bytes;
        m_counted += bytes;
        if (listing.alone.empty())
            return;
        Taken taken{task.start, task.relative, task.owner, stamp, listedAt, listing.bytes, std::move(listing.alone)};
        const std::lock_guard guard(m_lock);
        m_taken.push_back(std::move(taken));
    }

    qint64 noteNamed(qint64 at)
    {
        for (qint64 newest = m_newestNamed.load(); at > newest && !m_newestNamed.compare_exchange_weak(newest, at);)
            ;
        return at;
    }

    // Whether a file the folder counted alone was since counted under another name.
    bool gotNames(const Taken& taken)
    {
        for (const ino_t inode : taken.alone) {
            const SeenLinks::Seen* seen = m_links.find(taken.stamp.device, inode);
            if (seen && seen->namedBy > taken.listedAt)
                return true;
        }
        return false;
    }

    // A file linked under two starts counts in the first, as du counts it: one the folder listed
    // again names and a later start counted moves to the folder. False when that start is a file.
    bool countInEarlierStart(const Taken& taken, const Listing& listing)
    {
        for (const auto& [inode, bytes] : listing.linked) {
            SeenLinks::Seen* seen = m_links.find(taken.stamp.device, inode);
            if (!seen)
                continue;
            if (!seen->owner)
                return false;
            if (seen->owner->start <= taken.owner->start)
                continue;
            seen->owner->own -= seen->bytes;
            taken.owner->own += bytes;
            m_counted += bytes - seen->bytes;
            *seen = {seen->namedBy, taken.owner, bytes};
        }
        return true;
    }

    // Lists a folder taken from the memory again and counts it as it is instead; its folders
    // were walked already. False when it is no longer as it was when taken.
    bool listAgain(const Taken& taken)
    {
        Task task;
        task.start = taken.start;
        task.relative = taken.relative;
        task.owner = taken.owner;
        const FileDescriptor folder(taken.relative == "." ? ::fcntl(taken.start->folder.get(), F_DUPFD_CLOEXEC, 0)
                                                          : openBelow(taken.start->folder.get(), taken.relative));
        const std::optional<Place> place = folder.isOpen() ? filePlaceOf(folder.get()) : std::nullopt;
        if (!place || place->device != taken.stamp.device || place->inode != taken.stamp.inode
            || place->modified != taken.stamp.modified || place->changed != taken.stamp.changed)
            return false;
        ++m_listed;
        --m_recalled;
        if (m_options.beforeListing)
            m_options.beforeListing();
        const qint64 unreadableBefore = m_unreadable.load();
        Listing listing;
        const qint64 bytes = listEntries(task, folder.get(), m_aloneBuffer, nullptr, &listing);
        taken.owner->own += bytes - taken.bytes;
        m_counted += bytes - taken.bytes;
        if (!countInEarlierStart(taken, listing))
            return false;
        if (m_unreadable.load() == unreadableBefore)
            m_options.memory->remember(taken.stamp, std::move(listing), m_listedAt);
        return true;
    }

    void read(const Task& task, std::vector<char>& buffer, std::vector<Task>& found)
    {
        Place place;
        const FileDescriptor folder = open(task, place);
        if (!folder.isOpen())
            return;
        const WalkMemory::Stamp stamp{place.device, place.inode, place.modified, place.changed};
        if (std::optional<WalkMemory::Recalled> recalled = recall(stamp)) {
            ++m_recalled;
            take(task, std::move(*recalled), stamp, found);
            return;
        }
        ++m_listed;
        if (m_options.beforeListing)
            m_options.beforeListing();
        const qint64 unreadableBefore = m_unreadable.load();
        std::optional<Listing> listing;
        if (m_options.memory)
            listing.emplace();
        const qint64 bytes = listEntries(task, folder.get(), buffer, &found, listing ? &*listing : nullptr);
        task.owner->own += bytes;
        m_counted += bytes;
        // A folder with an entry that could not be looked at is listed again next time.
        if (listing && m_unreadable.load() == unreadableBefore)
            m_options.memory->remember(stamp, std::move(*listing), m_listedAt);
    }

    // The bytes of an open folder's entries other than folders. Its folders are queued below the
    // task when `found` is given; what it holds goes to the listing too, when there is one.
    qint64 listEntries(const Task& task, int folder, std::vector<char>& buffer, std::vector<Task>* found,
                       Listing* listing)
    {
        qint64 bytes = 0;
        const auto listed = directoryEntries::each(folder, buffer, [&](const dirent64& entry) {
            const char* name = entry.d_name;
            if (entry.d_type == DT_DIR) {
                if (found)
                    found->push_back(below(task, name));
                if (listing)
                    listing->folders.push_back({ino_t(entry.d_ino), name});
            } else {
                bytes += sizeOf(task, folder, name, found, listing);
            }
            return true;
        });
        if (listed == directoryEntries::Listed::failed)
            ++m_unreadable;
        return bytes;
    }

    // The bytes a non-folder entry adds; a folder found only now is queued instead (when `found`
    // is given). What it found goes to the listing too, when there is one.
    qint64 sizeOf(const Task& task, int folder, const char* name, std::vector<Task>* found, Listing* listing)
    {
        const std::optional<Place> place = placeOf(folder, name, 0);
        if (!place) {
            if (errno != ENOENT)
                ++m_unreadable;
            return 0;
        }
        if (S_ISDIR(place->mode)) {
            if (found)
                found->push_back(below(task, name));
            if (listing)
                listing->folders.push_back({place->inode, name});
            return 0;
        }
        if (!place->sameMount(task.start->place))
            return 0;
        if (place->links > 1) {
            if (listing)
                listing->linked.emplace_back(place->inode, place->bytes);
            return firstName(*place, task.owner) ? place->bytes : 0;
        }
        if (listing) {
            listing->bytes += place->bytes;
            listing->alone.push_back(place->inode);
        }
        return place->bytes;
    }

    Task below(const Task& task, const char* name)
    {
        Task next;
        next.start = task.start;
        next.relative = task.relative == "." ? std::string(name) : task.relative + '/' + name;
        next.depth = task.depth + 1;
        if (task.node && next.depth <= m_options.depth) {
            task.node->children.push_back(std::make_unique<Node>());
            next.node = task.node->children.back().get();
            next.node->name = name;
            next.node->start = task.node->start;
            next.owner = next.node;
        } else {
            next.owner = task.owner;
        }
        return next;
    }

    const Options& m_options;
    std::vector<char> m_aloneBuffer;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Task> m_tasks;
    int m_busy = 0;
    bool m_stopped = false;
    std::atomic<qint64> m_unreadable{0};
    std::atomic<qint64> m_counted{0};
    std::atomic<qint64> m_listed{0};
    std::atomic<qint64> m_recalled{0};
    // The latest time a file counted under several names may have got one.
    std::atomic<qint64> m_newestNamed{std::numeric_limits<qint64>::min()};
    WalkMemory::Clock::time_point m_listedAt;
    SeenLinks m_links;
    std::vector<Taken> m_taken;
};

qint64 collect(const Node& node, const std::string& path, std::vector<Folder>& folders)
{
    qint64 total = node.own.load();
    for (const auto& child : node.children)
        if (child->present)
            total += collect(*child, path + '/' + child->name, folders);
    folders.push_back({path, total});
    return total;
}

std::size_t widthFor(const Options& options)
{
    if (options.width > 0)
        return options.width;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 4, widestWalk);
}

// The report, and whether what the memory gave is in doubt (a folder it gave changed during the
// walk in a way that may count a file twice).
std::pair<Report, bool> walkHere(const std::vector<std::string>& starts, const Options& options)
{
    Report report;
    Walk walking(options);
    std::vector<std::unique_ptr<Start>> walked;
    std::size_t whole = 0;
    for (std::size_t order = 0; order < starts.size(); ++order) {
        const std::string& path = starts[order];
        const std::optional<Place> place = placeOf(AT_FDCWD, path.c_str(), 0);
        if (!place)
            continue;
        if (!S_ISDIR(place->mode)) {
            if (place->links <= 1 || walking.firstName(*place, nullptr))
                report.folders.push_back({path, place->bytes});
            continue;
        }
        auto start = std::make_unique<Start>();
        start->path = path;
        start->node.start = order;
        start->place = *place;
        start->folder = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!start->folder.isOpen()) {
            // Unreadable: its own blocks, as du counts them.
            report.folders.push_back({path, place->bytes});
            ++report.unreadable;
            continue;
        }
        // One start after the other, as du takes them: a file linked under two starts counts in
        // the first.
        walking.add({start.get(), ".", 0, &start->node, &start->node});
        walking.run(widthFor(options));
        walked.push_back(std::move(start));
        if (walking.stopped())
            break;
        ++whole;
    }
    // A walk that was stopped gives short sizes anyway; one that ended on enough bytes must have
    // counted them.
    const bool endedOnEnough = walking.stopped() && walking.enough();
    bool doubt = false;
    if (!walking.stopped() || endedOnEnough)
        doubt = !walking.settleTaken() || (endedOnEnough && !walking.enough());
    for (std::size_t i = 0; i < whole; ++i)
        if (walked[i]->node.present)
            collect(walked[i]->node, walked[i]->path, report.folders);
    report.unreadable += walking.unreadable();
    report.stopped = walking.stopped();
    report.enough = walking.enough();
    report.listed = walking.listed();
    report.recalled = walking.recalled();
    return {std::move(report), doubt};
}

Report walkChecked(const std::vector<std::string>& starts, const Options& options)
{
    auto [report, doubt] = walkHere(starts, options);
    if (!doubt)
        return report;
    Options afresh = options;
    afresh.afresh = true;
    Report again = walkHere(starts, afresh).first;
    again.listed += report.listed;
    again.recalled += report.recalled;
    return again;
}

} // namespace

Report walk(const std::vector<std::string>& starts, const Options& options)
{
    Report report;
    if (options.idle)
        startIdle([&] { report = walkChecked(starts, options); }).join();
    else
        report = walkChecked(starts, options);
    if (options.memory)
        options.memory->walkEnded();
    return report;
}

namespace {

std::atomic<int> usersWaiting{0};

} // namespace

UserWaits::UserWaits()
{
    ++usersWaiting;
}

UserWaits::~UserWaits()
{
    --usersWaiting;
}

Options backgroundOptions()
{
    Options options;
    options.memory = WalkMemory::beginWalk();
    options.idle = options.memory != nullptr && usersWaiting.load() == 0;
    return options;
}

} // namespace tavrin::SpaceWalker
