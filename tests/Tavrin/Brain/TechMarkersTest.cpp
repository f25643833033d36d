/*
 * Writes small project folders to disk and checks which technologies TechMarkers::scan reads from
 * them. The scan draws on package.json, pubspec.yaml, Package.swift, an .xcodeproj entry and
 * supabase/config.toml, maps package names to markers through a fixed table, and returns a sorted
 * list without repeats. The line reader for pubspec files and the table are also tested directly.
 */
#include "Tavrin/Brain/TechMarkers.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Files below the folder, each given as relative path → content; a path ending in "/" is a folder.
using Files = QList<std::pair<QString, QByteArray>>;

// Returns void because QVERIFY leaves the function with a plain return. Parent folders are created
// first, so "supabase/config.toml" needs no entry of its own, and each file is closed at the end
// of its round, before the scan reads it.
void write(const QTemporaryDir& dir, const Files& files)
{
    for (const auto& [path, content] : files) {
        const QString full = dir.filePath(path);
        if (path.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(full));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(full).absolutePath()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

} // namespace

class TechMarkersTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show how little one bad source spoils: a package.json of the wrong shape or with
    // broken syntax adds nothing, while the other files still count.
    void scanNamesTheFolderTechnologies_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("empty folder") << Files{} << QStringList{};
        QTest::newRow("an empty pubspec is flutter") << Files{{u"pubspec.yaml"_qs, {}}} << QStringList{u"flutter"_qs};
        // Supabase is found twice, by its package and by its configuration file, but is listed
        // once. "left-pad" is not in the table and adds nothing.
        QTest::newRow("both dependency lists, supabase once") << Files{
            {u"package.json"_qs,
             R"({"dependencies":{"@supabase/supabase-js":"^2","left-pad":"1"},"devDependencies":{"next":"14"}})"},
            {u"supabase/config.toml"_qs,
             "project_id = \"x\""}} << QStringList{u"next.js"_qs, u"supabase"_qs};
        QTest::newRow("package.json as a list")
            << Files{{u"package.json"_qs, R"([{"dependencies":{"vite":"5"}}])"}} << QStringList{};
        // Only the section of the wrong type is skipped; devDependencies is still read.
        QTest::newRow("dependencies as a list")
            << Files{{u"package.json"_qs, R"({"dependencies":["vite"],"devDependencies":{"stripe":"1"}})"}}
            << QStringList{u"stripe"_qs};
        QTest::newRow("malformed package.json beside a swift package")
            << Files{{u"package.json"_qs, "{\"dependencies\": {\"vite\""}, {u"Package.swift"_qs, "// swift"}}
            << QStringList{u"swift"_qs};
        QTest::newRow("Package.swift and an xcodeproj: swift once")
            << Files{{u"Package.swift"_qs, {}}, {u"App.xcodeproj/"_qs, {}}} << QStringList{u"swift"_qs};
        QTest::newRow("an xcodeproj folder alone") << Files{{u"App.xcodeproj/"_qs, {}}} << QStringList{u"swift"_qs};
        // File suffixes and package names are compared with their letter case, so neither this
        // folder nor "Electron" below gives a marker.
        QTest::newRow("the suffix in capitals") << Files{{u"App.XCODEPROJ/"_qs, {}}} << QStringList{};
        QTest::newRow("a package name in other letter case")
            << Files{{u"package.json"_qs, R"({"dependencies":{"Electron":"30","Three":"1"}})"}} << QStringList{};
        // A pubspec file counts as flutter by being there, and its packages add their markers:
        // supabase_flutter becomes supabase.
        QTest::newRow("pubspec dependencies, sorted")
            << Files{{u"pubspec.yaml"_qs, "name: app\ndependencies:\n  supabase_flutter: ^2\n  dio: ^5\n"}}
            << QStringList{u"dio"_qs, u"flutter"_qs, u"supabase"_qs};
        QTest::newRow("supabase configuration folder is not the file") << Files{{u"supabase/"_qs, {}}} << QStringList{};
    }

    void scanNamesTheFolderTechnologies()
    {
        QFETCH(Files, files);
        QFETCH(QStringList, markers);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write(dir, files);
        QCOMPARE(TechMarkers::scan(dir.path()), markers);
    }

    // A folder that does not exist gives the same empty list as one without markers.
    void aMissingFolderGivesNothing() { QCOMPARE(TechMarkers::scan(u"/nonexistent/tavrin/project"_qs), QStringList{}); }

    // A name counts when it is indented by exactly two spaces inside a section and followed by a
    // colon. Lines with one, three or four spaces are passed over without ending the section, but
    // text at column 0 ends it, even a comment.
    void pubspecDependenciesReadsTheSections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("names under dependencies, nested keys passed over")
            << u"dependencies:\n  flutter:\n    sdk: flutter\n  dio: ^5.0.0\n  camera:\n"_qs
            << QStringList{u"flutter"_qs, u"dio"_qs, u"camera"_qs};
        QTest::newRow("another top-level key ends the section")
            << u"dependencies:\n  dio: 1\nflutter:\n  uses-material-design: true\n"_qs << QStringList{u"dio"_qs};
        QTest::newRow("a comment at column 0 ends it")
            << u"dependencies:\n  dio: 1\n# tools\n  drift: 2\n"_qs << QStringList{u"dio"_qs};
        // Repeats stay in this list; it is scan that returns each marker once.
        QTest::newRow("dev_dependencies count, repeats kept")
            << u"dependencies:\n  isar: 3\ndev_dependencies:\n  isar: 3\n  build_runner: 2\n"_qs
            << QStringList{u"isar"_qs, u"isar"_qs, u"build_runner"_qs};
        QTest::newRow("empty lines and odd indents keep the section")
            << u"dependencies:\n\n   deep: 1\n odd: 1\n  dio: 1\n"_qs << QStringList{u"dio"_qs};
        QTest::newRow("a line without colon adds nothing")
            << u"dependencies:\n  dio\n  drift: 2\n"_qs << QStringList{u"drift"_qs};
        // The name is trimmed up to the colon, so a tab before it and Windows line ends do no
        // harm.
        QTest::newRow("carriage returns and tabs") << u"dependencies:\r\n  dio\t : 1\r\n"_qs << QStringList{u"dio"_qs};
        QTest::newRow("a key merely starting like the section")
            << u"dependencies_extra:\n  dio: 1\n"_qs << QStringList{};
        QTest::newRow("no section") << u"name: app\n  dio: 1\n"_qs << QStringList{};
    }

    void pubspecDependenciesReadsTheSections()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(TechMarkers::pubspecDependencies(text), names);
    }

    void theTableMapsSeveralPackagesToOneMarker()
    {
        // The exact count has to be raised with every package added to the table.
        QCOMPARE(TechMarkers::known().size(), 46);
        QCOMPARE(TechMarkers::known().value(u"purchases_flutter"_qs), u"revenuecat"_qs);
        QCOMPARE(TechMarkers::known().value(u"revenue_cat"_qs), u"revenuecat"_qs);
        QCOMPARE(TechMarkers::known().value(u"wrangler"_qs), u"cloudflare"_qs);
    }
};

TAVRIN_TEST(TechMarkersTest)
#include "TechMarkersTest.moc"
