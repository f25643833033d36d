#include "common/WalkMemory.h"
#include "common/BackgroundPriority.h"
#include "common/SpaceWalker.h"
#include "tests/support/DuFigures.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <linux/ioprio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tavrin;
using namespace std::chrono_literals;

// Named, so that nothing here meets the other walker tests' helpers in a unity batch.
namespace walkMemoryTest {

enum class Change {
    nothing,
    fileAddedDeep,
    fileReplacedDeep,
    fileRemovedDeep,
    folderAddedDeep,
    folderRenamed,
    linkAddedElsewhere,
    secondNameElsewhere,
    secondNameAlongside,
    otherNameRemoved
};

constexpr int wideFolders = 40;

void makeWalkFolder(const std::string& path)
{
    QVERIFY2(::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST, std::strerror(errno));
}

void writeFileOf(const std::string& path, qint64 bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, std::strerror(errno));
    const std::string data(std::size_t(bytes), 'x');
    QCOMPARE(::write(fd, data.data(), data.size()), ssize_t(bytes));
    ::close(fd);
}

// A tree of wideFolders folders of two files each under "wide", a chain a/b/c/d with a file at
// each level, a file linked twice in one folder (which of two folders gets a file linked in both
// depends on the order of the walk, in du too); 6 + wideFolders folders in all.
void makeTree(const std::string& root)
{
    makeWalkFolder(root);
    std::string deep = root;
    for (const char* name : {"/a", "/b", "/c", "/d"}) {
        deep += name;
        makeWalkFolder(deep);
        writeFileOf(deep + "/level.bin", 12'000);
    }
    makeWalkFolder(root + "/wide");
    for (int i = 0; i < wideFolders; ++i) {
        const std::string folder = root + "/wide/w" + std::to_string(i);
        makeWalkFolder(folder);
        writeFileOf(folder + "/one", 100 * i);
        writeFileOf(folder + "/two", 5000);
    }
    writeFileOf(root + "/a/linked.bin", 300'000);
    QCOMPARE(::link((root + "/a/linked.bin").c_str(), (root + "/a/again.bin").c_str()), 0);
}
constexpr qint64 treeFolders = 6 + wideFolders;

// The file system's clock (the kernel's, whatever the test's own wall clock says): the change time
// of a file written now.
WalkMemory::Clock::time_point fileSystemNow(const std::string& folder)
{
    const std::string probe = folder + "/.now";
    writeFileOf(probe, 1);
    struct stat status {};
    ::stat(probe.c_str(), &status);
    ::unlink(probe.c_str());
    return WalkMemory::Clock::time_point(std::chrono::duration_cast<WalkMemory::Clock::duration>(
        std::chrono::seconds(status.st_ctim.tv_sec) + std::chrono::nanoseconds(status.st_ctim.tv_nsec)));
}

// A memory without settling time whose walks list just after the file system's now: every folder
// made before is remembered, and every change after counts as later. `folder` is written to.
WalkMemory settledMemory(const std::string& folder)
{
    const WalkMemory::Clock::time_point later = fileSystemNow(folder) + 1ns;
    return WalkMemory(0s, WalkMemory::defaultMaxAge, [later] { return later; });
}

// Folders last modified an hour ago, so that a change now always gives them other times.
void ageFolders(const std::string& root);

// The tree made and aged in a temporary folder, and a memory without settling time whose walks list
// at `at`, just after the file system's now: moveOn() after a change makes the change earlier.
struct AgedTree {
    QTemporaryDir dir;
    std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
    WalkMemory::Clock::time_point at;
    WalkMemory memory{0s, WalkMemory::defaultMaxAge, [this] { return at; }};

    AgedTree()
    {
        makeTree(root);
        ageFolders(root);
        moveOn();
    }
    void moveOn() { at = fileSystemNow(root + "/..") + 1ns; }
};

void ageFolders(const std::string& root)
{
    const timespec hourAgo{std::chrono::system_clock::to_time_t(fileSystemNow(root + "/..") - 1h), 0};
    const timespec times[2] = {hourAgo, hourAgo};
    std::vector<std::string> folders{root,          root + "/a", root + "/a/b", root + "/a/b/c", root + "/a/b/c/d",
                                     root + "/wide"};
    for (int i = 0; i < wideFolders; ++i)
        folders.push_back(root + "/wide/w" + std::to_string(i));
    for (const std::string& folder : folders)
        QVERIFY2(::utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0, std::strerror(errno));
}

// The change time of a path, in nanoseconds.
qint64 changeTimeOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return -1;
    return qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
}

// Another name for a file, or a new name for an entry; a failure shows in the figures compared after.
void linkAs(const std::string& file, const std::string& name)
{
    if (::link(file.c_str(), name.c_str()) != 0)
        qWarning("link: %s", std::strerror(errno));
}

void renameAs(const std::string& entry, const std::string& name)
{
    if (::rename(entry.c_str(), name.c_str()) != 0)
        qWarning("rename: %s", std::strerror(errno));
}

// Makes the change; the folders it lists afresh.
qint64 apply(Change change, const std::string& root)
{
    const std::string deep = root + "/a/b/c/d";
    switch (change) {
    case Change::nothing:
        return 0;
    case Change::fileAddedDeep:
        writeFileOf(deep + "/new.bin", 800'000);
        return 1;
    case Change::fileReplacedDeep:
        // As editors and package managers write: a new file renamed over the old one.
        writeFileOf(deep + "/level.tmp", 2'000'000);
        renameAs(deep + "/level.tmp", deep + "/level.bin");
        return 1;
    case Change::fileRemovedDeep:
        ::unlink((deep + "/level.bin").c_str());
        return 1;
    case Change::folderAddedDeep:
        makeWalkFolder(deep + "/e");
        writeFileOf(deep + "/e/in.bin", 60'000);
        return 2;
    case Change::folderRenamed: {
        // Its parent is listed; the folder itself too where the rename moved its change time.
        const qint64 before = changeTimeOf(root + "/wide/w5");
        renameAs(root + "/wide/w5", root + "/wide/renamed");
        return before == changeTimeOf(root + "/wide/renamed") ? 1 : 2;
    }
    case Change::linkAddedElsewhere:
        // A third name of the linked file: it still counts once, and the folder that counted it
        // as one of several names stays taken.
        linkAs(root + "/a/linked.bin", root + "/wide/w7/linked.bin");
        return 1;
    case Change::secondNameElsewhere:
        // Its first folder, unchanged, was remembered with it counted alone: that folder is
        // listed again, and nothing else.
        linkAs(root + "/wide/w9/two", deep + "/second");
        return 2;
    case Change::secondNameAlongside:
        linkAs(root + "/wide/w3/one", root + "/wide/w3/again");
        return 1;
    case Change::otherNameRemoved:
        // The linked file keeps one name, in the folder that changed.
        ::unlink((root + "/a/again.bin").c_str());
        return 1;
    }
    return 0;
}

test::DuFigures walkedFigures(const SpaceWalker::Report& report)
{
    test::DuFigures sizes;
    for (const SpaceWalker::Folder& folder : report.folders)
        sizes[folder.path] = folder.bytes;
    return sizes;
}

QString figuresText(const test::DuFigures& sizes)
{
    QString text;
    for (const auto& [path, bytes] : sizes)
        text += QString::fromStdString(path) + u' ' + QString::number(bytes) + u'\n';
    return text;
}

QString shownDu(const std::string& root, int depth)
{
    return figuresText(test::duFigures({QStringLiteral("-d"), QString::number(depth)}, {QString::fromStdString(root)}));
}

SpaceWalker::Options withMemory(WalkMemory& memory, int depth)
{
    SpaceWalker::Options options{depth};
    options.memory = &memory;
    return options;
}

int ioClassOf(pid_t thread)
{
    const long priority = ::syscall(SYS_ioprio_get, IOPRIO_WHO_PROCESS, thread);
    return priority < 0 ? -1 : int(IOPRIO_PRIO_CLASS(priority));
}

int niceOf(pid_t thread)
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(thread));
    return errno == 0 ? nice : 1000;
}

} // namespace walkMemoryTest

Q_DECLARE_METATYPE(walkMemoryTest::Change)

namespace walkMemoryTest {

// What the space walks remember of the folders they listed, and the priority they run at.
class WalkMemoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A second walk lists only the folders a change touched, and its figures are du's.
    void onlyChangedFoldersAreListedAgain_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("depth");
        QTest::newRow("nothing changed") << Change::nothing << 2;
        QTest::newRow("a file added four levels down") << Change::fileAddedDeep << 2;
        QTest::newRow("a file deep replaced by a larger one") << Change::fileReplacedDeep << 5;
        QTest::newRow("a file deep removed") << Change::fileRemovedDeep << 0;
        QTest::newRow("a folder added deep") << Change::folderAddedDeep << 6;
        QTest::newRow("a folder renamed") << Change::folderRenamed << 2;
        QTest::newRow("a hard link added elsewhere") << Change::linkAddedElsewhere << 0;
        QTest::newRow("a file gains a second name elsewhere") << Change::secondNameElsewhere << 0;
        QTest::newRow("a file gains a second name beside it") << Change::secondNameAlongside << 2;
        QTest::newRow("a linked file loses its other name") << Change::otherNameRemoved << 1;
    }

    void onlyChangedFoldersAreListedAgain()
    {
        QFETCH(Change, change);
        QFETCH(int, depth);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeTree(root);
        ageFolders(root);
        WalkMemory memory = settledMemory(root + "/..");

        const SpaceWalker::Report first = SpaceWalker::walk({root}, withMemory(memory, depth));
        QCOMPARE(first.listed, treeFolders);
        QCOMPARE(first.recalled, 0);
        QCOMPARE(figuresText(walkedFigures(first)), shownDu(root, depth));

        const qint64 touched = apply(change, root);
        const SpaceWalker::Report again = SpaceWalker::walk({root}, withMemory(memory, depth));
        QCOMPARE(again.listed, touched);
        QCOMPARE(figuresText(walkedFigures(again)), shownDu(root, depth));
        QVERIFY(!again.stopped);
    }

    // A file of one name got a second one after its folder was listed, and a walk of part of the
    // tree listed the folder holding the new name: a whole walk then takes both folders from the
    // memory, and counts the file once, as du does, listing again the folder that counted it
    // alone. So too when the file's first folder lies under an earlier start of the same walk,
    // which then counts it.
    void aNameAnEarlierWalkListedCountsOnce_data()
    {
        QTest::addColumn<bool>("twoStarts");
        QTest::addColumn<int>("depth");
        QTest::newRow("one start") << false << 0;
        QTest::newRow("the first name under the first start") << true << 1;
    }

    void aNameAnEarlierWalkListedCountsOnce()
    {
        QFETCH(bool, twoStarts);
        QFETCH(int, depth);
        AgedTree tree;
        const std::string& root = tree.root;
        WalkMemory& memory = tree.memory;
        SpaceWalker::walk({root}, withMemory(memory, 1));
        QVERIFY2(::link((root + "/wide/w9/two").c_str(), (root + "/a/b/second").c_str()) == 0, std::strerror(errno));
        tree.moveOn();
        QCOMPARE(SpaceWalker::walk({root + "/a"}, withMemory(memory, 1)).listed, 1);

        const std::vector<std::string> starts = twoStarts ? std::vector<std::string>{root + "/wide", root + "/a"}
                                                          : std::vector<std::string>{root};
        const SpaceWalker::Report report = SpaceWalker::walk(starts, withMemory(memory, depth));
        QStringList paths;
        for (const std::string& start : starts)
            paths << QString::fromStdString(start);
        QCOMPARE(figuresText(walkedFigures(report)),
                 figuresText(test::duFigures({QStringLiteral("-d"), QString::number(depth)}, paths)));
        QCOMPARE(report.listed, 1); // root/wide/w9
        QCOMPARE(report.recalled, (twoStarts ? treeFolders - 1 : treeFolders) - 1);
        // Listed again, the folder now names the file among its linked ones.
        QCOMPARE(SpaceWalker::walk(starts, withMemory(memory, depth)).listed, 0);
    }

    // A folder removed or made anew leaves the memory with the folders below it: a home whose
    // builds make and remove trees all day does not fill it.
    void removedFoldersLeaveTheMemory()
    {
        AgedTree tree;
        const std::string& root = tree.root;
        WalkMemory& memory = tree.memory;
        SpaceWalker::walk({root}, withMemory(memory, 1));
        QCOMPARE(memory.size(), std::size_t(treeFolders));

        QVERIFY(QDir(QString::fromStdString(root + "/a/b")).removeRecursively()); // three folders
        QVERIFY(QDir(QString::fromStdString(root + "/wide/w5")).removeRecursively());
        makeWalkFolder(root + "/wide/w5");
        tree.moveOn();
        const SpaceWalker::Report report = SpaceWalker::walk({root}, withMemory(memory, 1));

        QCOMPARE(report.listed, 3); // root/a, root/wide and the new root/wide/w5
        QCOMPARE(memory.size(), std::size_t(treeFolders - 3));
        QCOMPARE(figuresText(walkedFigures(report)), shownDu(root, 1));
    }

    // A file rewritten in place leaves its folder's times as they were: only a walk afresh sees
    // it, and that walk lists every folder and keeps what it found.
    void aWalkAfreshListsEveryFolder()
    {
        QTemporaryDir dir;
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeTree(root);
        ageFolders(root);
        WalkMemory memory = settledMemory(root + "/..");
        SpaceWalker::walk({root}, withMemory(memory, 1));
        const int fd = ::open((root + "/a/b/c/d/level.bin").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const std::string more(400'000, 'y');
        QCOMPARE(::write(fd, more.data(), more.size()), ssize_t(more.size()));
        ::close(fd);

        SpaceWalker::Options afresh = withMemory(memory, 1);
        afresh.afresh = true;
        const SpaceWalker::Report report = SpaceWalker::walk({root}, afresh);
        QCOMPARE(report.listed, treeFolders);
        QCOMPARE(figuresText(walkedFigures(report)), shownDu(root, 1));
        QCOMPARE(SpaceWalker::walk({root}, withMemory(memory, 1)).listed, 0);
        memory.forget();
        QCOMPARE(SpaceWalker::walk({root}, withMemory(memory, 1)).listed, treeFolders);
    }

    // A folder that changed just before its listing may change again within the file system's
    // clock step without other times: it is listed again next time.
    void aFolderChangedJustBeforeIsNotRemembered_data()
    {
        QTest::addColumn<qint64>("modifiedBefore"); // milliseconds before the listing
        QTest::addColumn<qint64>("changedBefore");
        QTest::addColumn<bool>("kept");
        QTest::newRow("both long before") << qint64(60'000) << qint64(3000) << true;
        QTest::newRow("changed within the settling time") << qint64(60'000) << qint64(1900) << false;
        QTest::newRow("modified within the settling time") << qint64(500) << qint64(60'000) << false;
        QTest::newRow("changed after the listing began") << qint64(60'000) << qint64(-10) << false;
    }

    void aFolderChangedJustBeforeIsNotRemembered()
    {
        QFETCH(qint64, modifiedBefore);
        QFETCH(qint64, changedBefore);
        QFETCH(bool, kept);
        WalkMemory memory(2s);
        const auto listedAt = WalkMemory::Clock::time_point(std::chrono::hours(500'000));
        const auto nanoseconds = [&](qint64 before) {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       (listedAt - std::chrono::milliseconds(before)).time_since_epoch())
                .count();
        };
        const WalkMemory::Stamp stamp{1, 2, nanoseconds(modifiedBefore), nanoseconds(changedBefore)};
        memory.remember(stamp, {100, {}, {}}, listedAt);
        QCOMPARE(memory.recall(stamp, listedAt + 1s).has_value(), kept);
    }

    void aListingPastTheAgeLimitIsNotTaken()
    {
        WalkMemory memory(0s, 3600s);
        const WalkMemory::Stamp stamp{5, 77, 1000, 2000};
        const WalkMemory::Listing listing{4096, {{9, 8192}}, {{31, "src"}, {32, "build"}}};
        const auto listedAt = WalkMemory::Clock::time_point(std::chrono::hours(500'000));
        memory.remember(stamp, listing, listedAt);

        const auto recalled = memory.recall(stamp, listedAt + 3599s);
        QVERIFY(recalled);
        QCOMPARE(recalled->listing, listing);
        QVERIFY(recalled->listedAt <= listedAt && recalled->listedAt > listedAt - 1s);
        QVERIFY(!memory.recall(stamp, listedAt + 3600s));
        WalkMemory::Stamp changed = stamp;
        changed.changed += 1;
        QVERIFY(!memory.recall(changed, listedAt));
        WalkMemory::Stamp modified = stamp;
        modified.modified -= 1;
        QVERIFY(!memory.recall(modified, listedAt));
    }

    // The file form gives back what was kept; a later walk through it lists nothing again.
    void theFileFormKeepsEveryListing()
    {
        QTemporaryDir dir;
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeTree(root);
        ageFolders(root);
        WalkMemory memory = settledMemory(root + "/..");
        SpaceWalker::walk({root}, withMemory(memory, 2));
        QVERIFY(memory.changedSinceSaved());
        const QByteArray bytes = memory.encode();
        QVERIFY(!memory.changedSinceSaved());

        std::optional<WalkMemory> read = WalkMemory::decode(bytes, [&memory] { return memory.now(); });
        QVERIFY(read);
        QCOMPARE(read->size(), std::size_t(treeFolders));
        const SpaceWalker::Report report = SpaceWalker::walk({root}, withMemory(*read, 2));
        QCOMPARE(report.listed, 0);
        QCOMPARE(report.recalled, treeFolders);
        QCOMPARE(figuresText(walkedFigures(report)), shownDu(root, 2));
    }

    void aDamagedFileGivesNothing_data()
    {
        QTest::addColumn<int>("cut"); // bytes kept of the whole form; -1 damages a count
        QTest::addColumn<bool>("nameWithSlash");
        QTest::newRow("the mark alone cut") << 5 << false;
        QTest::newRow("an entry cut short") << 30 << false;
        QTest::newRow("a name cut short") << -2 << false;
        QTest::newRow("a count past the end") << -1 << false;
        QTest::newRow("a name holding a slash") << 0 << true;
    }

    void aDamagedFileGivesNothing()
    {
        QFETCH(int, cut);
        QFETCH(bool, nameWithSlash);
        const auto now = WalkMemory::Clock::time_point(std::chrono::hours(500'000));
        const auto clock = [now] { return now; };
        WalkMemory memory(0s, WalkMemory::defaultMaxAge, clock);
        memory.remember({1, 2, 3, 4}, {100, {}, {{5, nameWithSlash ? "a/b" : "abc"}}}, now);
        QByteArray bytes = memory.encode();
        QVERIFY(WalkMemory::decode(bytes, clock).has_value() != nameWithSlash);
        if (nameWithSlash)
            return;
        // 8 bytes of mark; device, inode, two times, listed at and bytes (48); the counts.
        const qsizetype folderCount = 8 + 48 + 4;
        if (cut == -1)
            bytes[folderCount] = char(0x7f);
        else if (cut == -2)
            bytes.chop(1 + 4); // the name's last byte and the count of files counted alone after it
        else
            bytes.truncate(cut);
        QCOMPARE(WalkMemory::decode(bytes, clock).has_value(), false);
    }

    // An idle walk reads every folder on threads of its own in the idle I/O class at nice 19,
    // and leaves the calling thread as it was; a plain walk reads on the caller's priority.
    void anIdleWalkRunsAtBackgroundPriority_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::newRow("idle") << true;
        QTest::newRow("plain") << false;
    }

    void anIdleWalkRunsAtBackgroundPriority()
    {
        QFETCH(bool, idle);
        QTemporaryDir dir;
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeTree(root);
        for (int i = 0; i < 200; ++i)
            makeWalkFolder(root + "/wide/extra" + std::to_string(i));
        const pid_t caller = ::gettid();
        const int callerClass = ioClassOf(caller);
        const int callerNice = niceOf(caller);
        std::mutex lock;
        std::set<pid_t> threads;
        std::set<int> classes;
        std::set<int> nices;
        SpaceWalker::Options options{1};
        options.width = 4;
        options.idle = idle;
        options.beforeListing = [&] {
            const pid_t thread = ::gettid();
            const std::lock_guard guard(lock);
            threads.insert(thread);
            classes.insert(ioClassOf(thread));
            nices.insert(niceOf(thread));
        };

        const SpaceWalker::Report report = SpaceWalker::walk({root}, options);
        QCOMPARE(report.listed, treeFolders + 200);
        QCOMPARE(threads.contains(caller), !idle);
        QCOMPARE(classes, idle ? std::set<int>{IOPRIO_CLASS_IDLE} : std::set<int>{callerClass});
        QCOMPARE(nices, std::set<int>{idle ? 19 : callerNice});
        QCOMPARE(ioClassOf(caller), callerClass);
        QCOMPARE(niceOf(caller), callerNice);
    }

    // The application's memory is kept in its file across runs; its walks are idle unless the
    // user waits for them.
    void theApplicationsMemoryAndPriority()
    {
        QVERIFY(!SpaceWalker::backgroundOptions().memory); // no file named: tests and benchmarks
        QVERIFY(!SpaceWalker::backgroundOptions().idle);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/listings.bin");
        WalkMemory::keepIn(file);
        const SpaceWalker::Options background = SpaceWalker::backgroundOptions();
        SpaceWalker::Options whileWaiting;
        {
            const SpaceWalker::UserWaits waits;
            whileWaiting = SpaceWalker::backgroundOptions();
        }
        const bool idleAgain = SpaceWalker::backgroundOptions().idle;
        const WalkMemory::Stamp stamp{3, 4, 1000, 2000};
        const WalkMemory::Listing listing{8192, {}, {{40, "node_modules"}}, {41, 42}};
        background.memory->remember(stamp, listing, WalkMemory::Clock::now());
        WalkMemory::saveShared(true);
        WalkMemory::keepIn(file); // as the next run starts
        const std::optional<WalkMemory::Recalled> recalled = WalkMemory::shared()->recall(stamp);
        WalkMemory::keepIn(QString());

        QVERIFY(background.memory);
        QVERIFY(background.idle);
        QCOMPARE(whileWaiting.memory, background.memory);
        QVERIFY(!whileWaiting.idle);
        QVERIFY(idleAgain);
        QVERIFY(recalled);
        QCOMPARE(recalled->listing, listing);
        QVERIFY(!SpaceWalker::backgroundOptions().memory);
    }

    // What a walk found is written a few seconds after the walk ends, on the I/O pool: neither
    // a minute later nor only as the program quits (which then waited for the write).
    void aWalksFindingsAreWrittenSoonAfterTheWalk()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/listings.bin");
        WalkMemory::keepIn(file);
        WalkMemory* memory = WalkMemory::beginWalk();
        QVERIFY(memory);
        const WalkMemory::Stamp stamp{3, 4, 1000, 2000};
        const WalkMemory::Listing listing{4096, {}, {{50, "src"}}, {51}};
        memory->remember(stamp, listing, WalkMemory::Clock::now());
        memory->walkEnded();
        const auto written = [&file]() -> std::optional<WalkMemory> {
            QFile saved(file);
            if (!saved.open(QIODevice::ReadOnly))
                return std::nullopt;
            return WalkMemory::decode(saved.readAll());
        };
        QTRY_VERIFY(written());
        const std::optional<WalkMemory::Recalled> recalled = written()->recall(stamp);
        WalkMemory::keepIn(QString());
        QVERIFY(recalled);
        QCOMPARE(recalled->listing, listing);
    }

    void theHelperLowersOnlyItsOwnThread()
    {
        const int callerIoClass = ioClassOf(::gettid());
        const int callerNice = niceOf(::gettid());
        std::latch lowered(1);
        std::latch looked(1);
        pid_t thread = 0;
        bool done = false;
        std::thread background([&] {
            thread = ::gettid();
            done = BackgroundPriority::lowerCallingThread();
            lowered.count_down();
            looked.wait();
        });
        lowered.wait();
        const int ioClass = ioClassOf(thread);
        const int nice = niceOf(thread);
        looked.count_down();
        background.join();
        QVERIFY(done);
        QCOMPARE(ioClass, int(IOPRIO_CLASS_IDLE));
        QCOMPARE(nice, 19);
        QCOMPARE(ioClassOf(::gettid()), callerIoClass);
        QCOMPARE(niceOf(::gettid()), callerNice);
    }
};

} // namespace walkMemoryTest

using walkMemoryTest::WalkMemoryTest;
TAVRIN_TEST(WalkMemoryTest)
#include "WalkMemoryTest.moc"
