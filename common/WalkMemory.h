#pragma once

// What the space walks found in each folder they listed, by the folder's identity and change
// times, so that a later walk takes a folder whose times did not change from here instead of
// listing it and looking at each of its entries again. A folder's times change whenever an entry
// is added, removed or renamed in it, not when a file in it is rewritten in place: a figure taken
// from here misses such a rewrite until the folder is listed again, which happens once the
// reading is older than the memory's age limit, or at once in a walk that reads afresh. Nor do
// they change when a file of one name gets a second name elsewhere: a listing names those files
// (`alone`), so that a walk meeting one of them under another name lists the folder again.
//
// A folder changed shortly before it was listed is not remembered: a change within the file
// system's clock step would leave its times as they were. Safe to use from several threads.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace tavrin {

class WalkMemory final {
public:
    // A folder as statx gives it: identity and modification and change times in nanoseconds.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 modified = 0;
        qint64 changed = 0;
    };
    // What a listing found directly in a folder.
    struct Listing {
        // The blocks of its entries other than folders that count (on the folder's mount, one link).
        qint64 bytes = 0;
        // Entries with several links, by inode, with their blocks: each counts once per walk.
        std::vector<std::pair<ino_t, qint64>> linked;
        // The folders in it, by inode and name.
        struct Child {
            ino_t inode = 0;
            std::string name;
            bool operator==(const Child&) const = default;
        };
        std::vector<Child> folders;
        // The inodes of the entries counted in `bytes`.
        std::vector<ino_t> alone;
        bool operator==(const Listing&) const = default;
    };

    using Clock = std::chrono::system_clock;
    struct Recalled {
        Listing listing;
        // When the folder was listed.
        Clock::time_point listedAt;
    };

    using Now = std::function<Clock::time_point()>;

    // `settled`: how long before a listing a folder must have last changed to be remembered;
    // `maxAge`: how long a listing is taken again without the folder being listed afresh; `now`:
    // the clock the walks read, which the file system's times are compared with.
    static constexpr std::chrono::seconds defaultSettled{2};
    static constexpr std::chrono::seconds defaultMaxAge{7 * 24 * 3600};
    explicit WalkMemory(std::chrono::seconds settled = defaultSettled, std::chrono::seconds maxAge = defaultMaxAge,
                        Now now = &Clock::now);

    Clock::time_point now() const { return m_now(); }

    // The listing of a folder whose stamp is the same as when it was listed, within the age limit.
    std::optional<Recalled> recall(const Stamp& stamp, Clock::time_point now) const;
    std::optional<Recalled> recall(const Stamp& stamp) const { return recall(stamp, m_now()); }
    // Keeps what a listing begun at `listedAt` found, unless the folder changed just before. The
    // folders it held when last listed and holds no more are forgotten, and all below them.
    void remember(const Stamp& stamp, Listing listing, Clock::time_point listedAt);

    // Called as a walk that used the memory ends: the shared memory is written out then.
    void walkEnded();

    std::size_t size() const;
    // Whether something was remembered since the last encode().
    bool changedSinceSaved() const;

    // The file form, and back; nothing from bytes that are not that form. Readings past the age
    // limit are left out.
    QByteArray encode();
    static std::optional<WalkMemory> decode(const QByteArray& bytes, Now now = &Clock::now);

    // Everything, so that the next walks list every folder afresh.
    void forget();

    // The application's memory, kept in `file` across runs: read on first use, written on the
    // I/O pool a few seconds after walks that listed folders (not more often than once a minute),
    // not at the quit. Call it on the main thread. Without it no walk remembers anything.
    static void keepIn(const QString& file);
    static WalkMemory* shared();
    // shared() for a walk, which calls walkEnded() as it ends: the memory is let go a minute after
    // the last walk ended (written out first), and read again by the next.
    static WalkMemory* beginWalk();
    // forget() for the shared memory, without reading its file when it is not read yet.
    static void forgetShared();
    // Writes the shared memory to its file when it has changed and a minute has passed since it
    // was last written (or at once with `now` true).
    static void saveShared(bool now = false);

    WalkMemory(WalkMemory&& other) noexcept;
    WalkMemory& operator=(WalkMemory&&) = delete;
    WalkMemory(const WalkMemory&) = delete;
    WalkMemory& operator=(const WalkMemory&) = delete;

private:
    struct Kept {
        qint64 modified = 0;
        qint64 changed = 0;
        qint64 listedAt = 0; // nanoseconds since the epoch
        Listing listing;
    };
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return std::size_t(key.inode) * 31 + std::size_t(key.device); }
    };
    struct Shard {
        mutable std::mutex lock;
        std::unordered_map<Key, Kept, KeyHash> kept;
    };

    void forgetBelow(dev_t device, std::vector<ino_t> inodes);
    static WalkMemory* loadShared();
    static void sharedWalkEnded();
    static void queueRelease();
    static void queueSave();
    static void saveDue();
    static void releaseIfIdle();
    static void writeShared();

    Shard& shardOf(const Key& key) const { return m_shards[KeyHash{}(key) % m_shards.size()]; }

    std::chrono::seconds m_settled;
    std::chrono::seconds m_maxAge;
    Now m_now;
    mutable std::array<Shard, 32> m_shards;
    std::atomic<bool> m_changed{false};
    bool m_shared = false;
};

} // namespace tavrin
