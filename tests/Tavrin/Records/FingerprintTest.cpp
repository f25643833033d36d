#include "Tavrin/Records/Fingerprint.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tavrin;

Q_DECLARE_METATYPE(std::optional<ScanStamp>)
Q_DECLARE_METATYPE(Fingerprint)

namespace {

constexpr double base = 1'700'000'000.0;

void setModified(const QString& path, double seconds)
{
    const timespec time{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
    const timespec times[2] = {time, time};
    QVERIFY2(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0,
             qPrintable(path));
}

// Every entry below `root` (and `root` itself) gets the same time.
void setAllModified(const QString& root, double seconds)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        setModified(it.next(), seconds);
    setModified(root, seconds);
}

ScanStamp stamp(const QString& at, std::optional<QString> head, std::optional<double> mtime)
{
    return ScanStamp{at, std::move(head), mtime};
}

Fingerprint print(std::optional<QString> head, std::optional<double> mtime, std::optional<double> lastCommit)
{
    return Fingerprint{std::move(head), mtime, lastCommit};
}

const QString atBase = QStringLiteral("2023-11-14T22:13:20Z"); // = base

} // namespace

class FingerprintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshness_data()
    {
        QTest::addColumn<std::optional<ScanStamp>>("stamp");
        QTest::addColumn<Fingerprint>("fingerprint");
        QTest::addColumn<bool>("fresh");
        const std::optional<QString> a("abc1234"), b("def5678"), none;
        QTest::newRow("never stamped") << std::optional<ScanStamp>() << print(a, base, base) << false;
        QTest::newRow("same head, file half a second later")
            << std::optional(stamp(atBase, a, base)) << print(a, base + 0.5, base) << true;
        QTest::newRow("same head, exactly one second later")
            << std::optional(stamp(atBase, a, base)) << print(a, base + 1.0, base) << true;
        QTest::newRow("same head, file two seconds later")
            << std::optional(stamp(atBase, a, base)) << print(a, base + 2, base) << false;
        QTest::newRow("different heads") << std::optional(stamp(atBase, a, base)) << print(b, base - 100, base - 100)
                                         << false;
        QTest::newRow("no stamped head, commit later")
            << std::optional(stamp(atBase, none, base)) << print(a, base, base + 5) << false;
        QTest::newRow("no stamped head, commit earlier, files unchanged")
            << std::optional(stamp(atBase, none, base)) << print(a, base, base - 5) << true;
        QTest::newRow("no stamped head, files later")
            << std::optional(stamp(atBase, none, base)) << print(none, base + 3, std::nullopt) << false;
        QTest::newRow("no mtime: stamp time is the reference")
            << std::optional(stamp(atBase, a, std::nullopt)) << print(a, base + 0.5, base) << true;
        QTest::newRow("no mtime: files later than the stamp time")
            << std::optional(stamp(atBase, a, std::nullopt)) << print(a, base + 10, base) << false;
        QTest::newRow("unreadable time, equal heads")
            << std::optional(stamp("yesterday", a, std::nullopt)) << print(a, base + 1e6, base + 1e6) << true;
        QTest::newRow("unreadable time, different heads")
            << std::optional(stamp("yesterday", a, std::nullopt)) << print(b, base, base) << false;
        QTest::newRow("unreadable time, head missing")
            << std::optional(stamp("yesterday", none, std::nullopt)) << print(a, base + 1e6, base + 1e6) << true;
    }
    void freshness()
    {
        QFETCH(std::optional<ScanStamp>, stamp);
        QFETCH(Fingerprint, fingerprint);
        QFETCH(bool, fresh);
        QCOMPARE(Fingerprint::isFresh(stamp, fingerprint), fresh);
    }

    void walkSeesWhatCounts_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("seen");
        QTest::newRow("file at the top") << "README.md" << true;
        QTest::newRow("hidden file") << ".env" << true;
        QTest::newRow("third level") << "src/core/engine.cpp" << true;
        QTest::newRow("folder at the third level") << "src/core/deep" << true;
        QTest::newRow("fourth level") << "src/core/deep/far.cpp" << false;
        QTest::newRow("inside node_modules") << "node_modules/pkg.js" << false;
        QTest::newRow("node_modules itself") << "node_modules" << false;
        QTest::newRow("inside .git") << ".git/HEAD" << false;
        QTest::newRow("ignored name deeper down") << "src/__pycache__" << false;
        QTest::newRow("inside an ignored name deeper down") << "src/target/out.o" << false;
        QTest::newRow("record file") << ".wibbelt" << false;
        QTest::newRow("Finder litter") << "src/.DS_Store" << false;
        QTest::newRow("project folder itself") << "" << false;
    }
    void walkSeesWhatCounts()
    {
        QFETCH(QString, changed);
        QFETCH(bool, seen);
        QTemporaryDir project;
        const QDir root(project.path());
        for (const char* file :
             {"README.md", ".env", "src/core/engine.cpp", "src/core/deep/far.cpp", "node_modules/pkg.js", ".git/HEAD",
              "src/__pycache__/m.pyc", "src/target/out.o", ".wibbelt", "src/.DS_Store"})
            test::writeFile(root.filePath(QLatin1String(file)), "x");
        setAllModified(project.path(), base);

        setModified(root.filePath(changed), base + 100);
        std::optional<double> newest;
        Fingerprint::walkMtime(project.path(), 3, newest);
        QVERIFY(newest.has_value());
        QCOMPARE(*newest, seen ? base + 100 : base);
    }

    void walkOfEmptyOrMissingFolder()
    {
        QTemporaryDir empty;
        std::optional<double> newest;
        Fingerprint::walkMtime(empty.path(), 3, newest);
        QVERIFY(!newest);
        Fingerprint::walkMtime(empty.filePath("missing"), 3, newest);
        QVERIFY(!newest);
        test::writeFile(empty.filePath("a"), "x");
        Fingerprint::walkMtime(empty.path(), 0, newest);
        QVERIFY(!newest);
        newest = base + 1e9; // a newer time found earlier stays
        Fingerprint::walkMtime(empty.path(), 3, newest);
        QCOMPARE(*newest, base + 1e9);
    }

    void linkedFolderIsNotFollowed()
    {
        QTemporaryDir project, elsewhere;
        test::writeFile(elsewhere.filePath("new.txt"), "x");
        QVERIFY(QFile::link(elsewhere.path(), project.filePath("link")));
        test::writeFile(project.filePath("a.txt"), "x");
        setAllModified(project.path(), base);
        setModified(elsewhere.filePath("new.txt"), base + 500);
        std::optional<double> newest;
        Fingerprint::walkMtime(project.path(), 3, newest);
        QCOMPARE(*newest, base);
    }

    void fingerprintOfRepository()
    {
        test::GitRepo repo;
        repo.commit("a.txt", "a", "first", "2024-01-15T12:00:00Z");
        setAllModified(repo.path(), base);
        const Fingerprint f = Fingerprint::of(repo.path());
        QCOMPARE(f.head,
                 std::optional<QString>(QString::fromUtf8(repo.git({"rev-parse", "--short", "HEAD"}).trimmed())));
        QCOMPARE(f.lastCommit, std::optional<double>(1705320000));
        QCOMPARE(f.mtime, std::optional<double>(base));

        QTemporaryDir plain;
        const Fingerprint g = Fingerprint::of(plain.path());
        QVERIFY(!g.head && !g.lastCommit && !g.mtime);
    }
};

TAVRIN_TEST(FingerprintTest)
#include "FingerprintTest.moc"
