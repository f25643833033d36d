/*
 * Follows app ids from the text of build files and manifests to the project that owns an installed
 * app's permission. The first tests cover reading ids from one text and from a project folder. The
 * next hands ids and grants straight to Freigaben::apps, and the last two run whole scans through
 * a HygieneStore whose surroundings are replaced by HygienePeers. Those scans are asynchronous, so
 * results are read after a wait that runs the event loop.
 */
#include "Tavrin/Hygiene/ProjectAppIds.h"
#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "Tavrin/Hygiene/FreigabenApps.h"
#include "Tavrin/Hygiene/HygieneStore.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A QSet has no fixed order, so the ids are sorted before they are compared with a list.
QStringList sortedIds(const QSet<QString>& ids)
{
    QStringList sorted(ids.begin(), ids.end());
    sorted.sort();
    return sorted;
}

} // namespace

// A permission granted to an installed app belongs to the project that builds the app's id.
class ProjectAppIdsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flatpak");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("gradle") << u"android {\n  defaultConfig {\n    applicationId \"de.shop.app\"\n"_qs << false
                                << QStringList{u"de.shop.app"_qs};
        QTest::newRow("kotlin gradle") << u"applicationId = \"de.shop.app\""_qs << false
                                       << QStringList{u"de.shop.app"_qs};
        // The second identifier still holds a build variable, so it names no real app and must not
        // be returned.
        QTest::newRow("xcode, a placeholder left out")
            << u"PRODUCT_BUNDLE_IDENTIFIER = de.shop.ios;\nPRODUCT_BUNDLE_IDENTIFIER = \"$(BASE).widget\";"_qs << false
            << QStringList{u"de.shop.ios"_qs};
        // One text can give several ids. They are expected in sorted order, so de.shop.droid
        // stands before de.shop.ios although the text has them the other way round.
        QTest::newRow("app configuration")
            << u"{\"expo\":{\"ios\":{\"bundleIdentifier\":\"de.shop.ios\"},\"android\":{\"package\":\"de.shop.droid\"}}}"_qs
            << false << QStringList{u"de.shop.droid"_qs, u"de.shop.ios"_qs};
        // The runtime is a dotted id too, but it is not the app being built and must stay out.
        QTest::newRow("flatpak json")
            << u"{\n  \"app-id\": \"org.example.Chat\",\n  \"runtime\": \"org.gnome.Platform\"\n}"_qs << true
            << QStringList{u"org.example.Chat"_qs};
        QTest::newRow("flatpak yaml") << u"id: org.example.Chat\nruntime: org.gnome.Platform\n"_qs << true
                                      << QStringList{u"org.example.Chat"_qs};
        QTest::newRow("a manifest's module is no app")
            << u"modules:\n  - name: lib\n    sources:\n      - url: https://example.org/lib.tar\n"_qs << true
            << QStringList{};
        // An id needs at least one dot, so a plain word after the right key gives nothing.
        QTest::newRow("no id") << u"applicationId \"nodot\""_qs << false << QStringList{};
    }
    void inText()
    {
        QFETCH(QString, text);
        QFETCH(bool, flatpak);
        QFETCH(QStringList, ids);
        QCOMPARE(sortedIds(ProjectAppIds::inText(text, flatpak)), ids);
    }

    // The walk reads build files and manifests a few levels down, past dependencies and builds.
    void aProjectFolderIsWalked()
    {
        QTemporaryDir project;
        test::writeFile(project.filePath(u"org.example.Chat.yml"_qs), "app-id: org.example.Chat\n");
        // Two folders down is within reach of the walk, while the build.gradle five folders down,
        // under a/b/c/d/e, is not.
        test::writeFile(project.filePath(u"android/app/build.gradle"_qs), "applicationId \"org.example.droid\"\n");
        test::writeFile(project.filePath(u"node_modules/lib/app.json"_qs), R"({"package":"com.other.lib"})");
        test::writeFile(project.filePath(u"build/app.json"_qs), R"({"package":"com.built.copy"})");
        test::writeFile(project.filePath(u"a/b/c/d/e/build.gradle"_qs), "applicationId \"org.too.deep\"\n");
        // A well-formed id under a known key is not enough: a JSON file with this name is not
        // taken for a manifest.
        test::writeFile(project.filePath(u"notes.json"_qs), R"({"id":"org.not.amanifest"})");
        // The comparison depends on order: the ids come back sorted by character code, with the
        // capital C before the small d.
        QCOMPARE(ProjectAppIds::in(project.path()), (QStringList{u"org.example.Chat"_qs, u"org.example.droid"_qs}));
    }

    // By folder first; a bundle id only for an app named by its id, never for a program path.
    void anAppIsTiedByItsId()
    {
        const std::vector<AgentRights::Project> projects{{u"alpha"_qs, u"/w/alpha"_qs, true, u"Park"_qs},
                                                         {u"beta"_qs, u"/w/beta"_qs, false, u"Continue"_qs}};
        // The tool's path is listed among alpha's ids on purpose. Matching ids against paths would
        // give alpha/Park/dormant for it, and matching the bare path text against the folders
        // would give beta/Continue.
        const QHash<QString, QStringList> ids{{u"/w/alpha"_qs, {u"org.example.Chat"_qs, u"/w/beta/bin/tool"_qs}}};
        const std::vector<Freigaben::Grant> grants{
            {.service = u"kTCCServiceCamera"_qs, .client = u"org.example.Chat"_qs},
            {.service = u"kTCCServiceCamera"_qs, .client = u"org.example.Other"_qs},
            {.service = u"kTCCServiceCamera"_qs, .client = u"/w/beta/bin/tool"_qs, .isPath = true}};
        // Each app becomes one text of project, verdict and dormancy, with a dash for a missing
        // value. An app absent from the result would read as an empty string, so "-/-" also proves
        // that the app was listed.
        QHash<QString, QString> owners;
        for (const Freigaben::App& app : Freigaben::apps(grants, u"/nonexistent"_qs, projects, ids))
            owners.insert(app.client,
                          app.project.value_or(u"-"_qs) + u'/' + app.verdict.value_or(u"-"_qs)
                              + (app.projectDormant ? u"/dormant"_qs : QString()));
        // The dormant mark comes from the `true` in alpha's entry and the verdict from its last
        // field; both pass from the project to the app.
        QCOMPARE(owners.value(u"org.example.Chat"_qs), u"alpha/Park/dormant"_qs);
        QCOMPARE(owners.value(u"org.example.Other"_qs), u"-/-"_qs);
        // The path names no file here, so it lies in no project's folder, and ids never tie paths.
        QCOMPARE(owners.value(u"/w/beta/bin/tool"_qs), u"-/-"_qs);
    }

    // The scan over a home: an override of the user's names a Flatpak app, and the project that
    // builds it owns the permission.
    void aScanTiesAnOverrideToItsProject()
    {
        test::StoreFixture fixture;
        QTemporaryDir home;
        const QString project = home.filePath(u"w/chat"_qs);
        test::writeFile(project + u"/org.example.Chat.json"_qs, R"({"app-id": "org.example.Chat"})");
        // The override's content holds no app id, so the client expected below can come only from
        // the file's name.
        test::writeFile(FlatpakOverrides::userFolder(home.path()) + u"/org.example.Chat"_qs,
                        "[Context]\nfilesystems=home;\n");
        HygienePeers peers;
        // `peers.appIds` is not replaced in this test, so the id has to be found in the manifest
        // written to the project folder above.
        peers.projects = [project] { return std::vector<AgentRights::Project>{{u"chat"_qs, project, true}}; };
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{}; };
        // Each source is an optional list of grants, and the overrides are the single source here,
        // so the report can hold no app but the one written above.
        peers.grantSources = [](const QString& at) {
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{
                FlatpakOverrides::read(FlatpakOverrides::userFolder(at), false)};
        };
        HygieneStore& hygiene = fixture.store().attach<HygieneStore>(peers);
        QCoro::Task<> scan = hygiene.scanFreigaben();
        // The report is filled in while the event loop runs. If it never comes, the macro leaves
        // the test, so the dereference below is not reached with an empty optional.
        QTRY_VERIFY(hygiene.state().freigaben.has_value());
        const Freigaben::Report& report = *hygiene.state().freigaben;
        QVERIFY(report.readable);
        QCOMPARE(report.apps.size(), size_t(1));
        QCOMPARE(report.apps.front().client, u"org.example.Chat"_qs);
        QCOMPARE(report.apps.front().project, std::optional(u"chat"_qs));
        QVERIFY(report.apps.front().projectDormant);
        QCOMPARE(report.dormant().size(), size_t(1));
    }

    // A scan walks the project folders again only when the ids it has are older than ten
    // minutes, or when a project came along since.
    void theIdsAreReadAgainOnlyWhenOld()
    {
        test::StoreFixture fixture;
        QTemporaryDir home;
        QStringList read;
        // The clock is a variable that the peers read by reference, so the age of the ids changes
        // only when the test moves it.
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        std::vector<AgentRights::Project> projects{{u"chat"_qs, u"/w/chat"_qs, false}};
        HygienePeers peers;
        peers.projects = [&projects] { return projects; };
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{}; };
        peers.grantSources = [](const QString&) {
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{
                std::vector<Freigaben::Grant>{{.service = u"kTCCServiceCamera"_qs, .client = u"org.example.Chat"_qs}}};
        };
        // Notes each folder asked for, which makes the length of `read` a count of walks. Every
        // folder gives the same id, so once a second project exists both claim the app, and the
        // check in `scanned` still expects "chat", the one listed first.
        peers.appIds = [&read](const QString& folder) {
            read << folder;
            return QStringList{u"org.example.Chat"_qs};
        };
        peers.now = [&now] { return now; };
        HygieneStore& hygiene = fixture.store().attach<HygieneStore>(peers);
        const auto scanned = [&hygiene] {
            QCoro::Task<> scan = hygiene.scanFreigaben();
            // Waits for the scanning flag, not for a report: from the second call on, the report
            // of the scan before is already there and would end the wait too soon.
            QTRY_VERIFY_WITH_TIMEOUT(!hygiene.state().freigabenScanning, 5000);
            QVERIFY(hygiene.state().freigaben);
            QCOMPARE(hygiene.state().freigaben->apps.front().project, std::optional(u"chat"_qs));
        };
        scanned();
        QCOMPARE(read, QStringList{u"/w/chat"_qs});
        // At exactly the kept age the ids still count as fresh, so the number of walks stays at
        // one.
        now = now.addSecs(HygieneStore::appIdsKeptSeconds);
        scanned();
        QCOMPARE(read.size(), 1);
        // The clock stands still here, so the new project alone causes the reading. It covers both
        // folders, not just the new one, and takes the count from one to three.
        projects.push_back({u"blog"_qs, u"/w/blog"_qs, false});
        scanned();
        QCOMPARE(read, (QStringList{u"/w/chat"_qs, u"/w/chat"_qs, u"/w/blog"_qs}));
        // One second past the limit is old enough: both folders are read once more, three and two
        // making five.
        now = now.addSecs(HygieneStore::appIdsKeptSeconds + 1);
        scanned();
        QCOMPARE(read.size(), 5);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
TAVRIN_TEST(ProjectAppIdsTest)
#include "ProjectAppIdsTest.moc"
