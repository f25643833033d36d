#include "Tavrin/AI/ProjectContext.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

void git(const QString& folder, const QStringList& args)
{
    test::run("git", QStringList{"-C", folder} + args);
}

} // namespace

class ProjectContextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Secrets in every piece that reaches a prompt are masked, not only in some.
    void gatherMasksEveryPiece()
    {
        QTemporaryDir dir;
        const QString p = dir.path();
        test::writeFile(p + "/README.md", "# Demo\nSet STRIPE_SECRET=sk_readme_1 before running.\n");
        test::writeFile(p + "/package.json", "{\n  \"name\": \"demo\",\n  \"apiKey\": \"pk_manifest_2\"\n}\n");
        test::writeFile(p + "/prd.md", "# Idea\naccess_key: idea_3\n");
        test::writeFile(p + "/Makefile", "export AUTH_TOKEN=make_4\nall:\n\techo hi\n");
        test::writeFile(p + "/app.json", "{\"password\": \"app_5\"}\n");
        git(p, {"init", "-q"});
        git(p, {"add", "-A"});
        git(p, {"commit", "-qm", "set DB_PASSWORD=commit_6 for staging"});

        const ProjectContext context = ProjectContext::gather(p);
        const QString all = context.combined(100000);
        for (const char* secret : {"sk_readme_1", "pk_manifest_2", "idea_3", "make_4", "app_5", "commit_6"})
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
        QVERIFY(context.readme->contains("STRIPE_SECRET=***"));
        QVERIFY(context.packageFile->contains("\"apiKey\": ***"));
        QVERIFY(context.ideaDocs->contains("access_key: ***"));
        QVERIFY(context.recentGitLog.contains("set DB_PASSWORD=***"));
        QCOMPARE(context.configFiles.at("Makefile"), QString("export AUTH_TOKEN=***\nall:\n\techo hi\n"));
        QCOMPARE(context.configFiles.at("app.json"), QString("{\"password\": ***\n"));
    }

    // A git that cannot run is said in place of the recent commits, naming the project folder by
    // no path, as the other pieces do; it is never left empty as for a project without commits.
    void gitThatCannotRunIsSaid_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("more filter drivers than the listing takes") << QStringLiteral("overfilled");
        QTest::newRow("the folder is gone") << QStringLiteral("gone");
    }
    void gitThatCannotRunIsSaid()
    {
        QFETCH(QString, way);
        QTemporaryDir root;
        const QString p = root.filePath("Project");
        if (way == "overfilled") {
            test::GitRepo repo(p);
            repo.commit("a.txt", "a\n", "first");
            test::HostileRepos::overfillDriverListing(p);
        }
        const ProjectContext context = ProjectContext::gather(p);
        QVERIFY2(context.recentGitLog.startsWith("git could not run in the project folder ("),
                 qPrintable(context.recentGitLog));
        QVERIFY2(context.recentGitLog.endsWith(')'), qPrintable(context.recentGitLog));
        const QString all = context.combined(100000);
        QVERIFY2(all.contains("## Recent commits\ngit could not run in the project folder ("), qPrintable(all));
        QVERIFY2(!all.contains(root.path()), qPrintable(all));
    }

    void readmeSkipsGeneratedBoilerplate()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath("README.md"), "# demo\n\nA new Flutter project.\n");
        test::writeFile(dir.filePath("app/README.md"), "# The real app\n");
        QCOMPARE(ProjectContext::gather(dir.path()).readme, std::optional<QString>("# The real app\n"));
    }

    void manifestFromAppFolderAndLineLimits()
    {
        QTemporaryDir dir;
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines << QString::number(i);
        test::writeFile(dir.filePath("README"), lines.join('\n').toUtf8());
        test::writeFile(dir.filePath("web/package.json"), lines.join('\n').toUtf8());
        const ProjectContext context = ProjectContext::gather(dir.path());
        QCOMPARE(context.readme, std::optional<QString>(lines.mid(0, 120).join('\n')));
        QCOMPARE(context.packageFile, std::optional<QString>(lines.mid(0, 80).join('\n')));
    }

    void treeHasTwoLevelsWithoutHiddenOrIgnored()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath("Sources/a.swift"), "");
        test::writeFile(dir.filePath("Sources/b.swift"), "");
        test::writeFile(dir.filePath("Sources/Deep/c.swift"), "");
        test::writeFile(dir.filePath("README.md"), "x");
        test::writeFile(dir.filePath("node_modules/x/index.js"), "");
        test::writeFile(dir.filePath(".env"), "TOKEN=1");
        const ProjectContext context = ProjectContext::gather(dir.path());
        QCOMPARE(context.sourceTree,
                 QString("├── README.md\n"
                         "└── Sources\n"
                         "    ├── Deep\n"
                         "    ├── a.swift\n"
                         "    └── b.swift\n"));
    }

    void emptyFolderGivesNoSections()
    {
        QTemporaryDir dir;
        const ProjectContext context = ProjectContext::gather(dir.path());
        QCOMPARE(context.combined(4000), QString());
        QVERIFY(context.recentGitLog.isEmpty());
        QVERIFY(!ProjectContext::gather(QString()).readme); // the empty path is accepted
    }

    void configFileUnderExactFolderNameOnly()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath("Demo.xcodeproj/project.pbxproj"), "a");
        QVERIFY(ProjectContext::gather(dir.path()).configFiles.empty());
        test::writeFile(dir.filePath(".xcodeproj/project.pbxproj"), "b");
        QCOMPARE(ProjectContext::gather(dir.path()).configFiles.at(".xcodeproj/project.pbxproj"), QString("b"));
    }

    // A repository's files are outside input: a link in it that names a file of the user's
    // outside it is never read into a prompt, whichever file of the context it stands for.
    void linksInTheRepositoryAreNotFollowed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a config file") << "Makefile";
        QTest::newRow("a config file in a folder") << "fastlane/Fastfile";
        QTest::newRow("the README") << "README.md";
        QTest::newRow("the manifest") << "package.json";
        QTest::newRow("an idea document") << "prd.md";
    }
    void linksInTheRepositoryAreNotFollowed()
    {
        QFETCH(QString, name);
        QTemporaryDir home;
        const QString outside = home.filePath("private/notes.txt");
        test::writeFile(outside, "the user's own words\n");
        const QString repository = home.filePath("repo");
        QVERIFY(QDir().mkpath(QFileInfo(repository + u'/' + name).absolutePath()));
        QVERIFY(QFile::link(outside, repository + u'/' + name));
        const ProjectContext context = ProjectContext::gather(repository);
        QVERIFY2(!context.combined(100000).contains(u"the user's own words"_qs), qPrintable(context.combined(100000)));
        QVERIFY(!context.configFiles.contains(name));
        QVERIFY(!context.readme && !context.packageFile && !context.ideaDocs);
    }

    void combinedOrderAndBudget()
    {
        ProjectContext context;
        context.ownerIntent = "intent";
        context.readme = "readme";
        context.ideaDocs = "### prd.md\nidea";
        context.packageFile = "manifest";
        context.sourceTree = "└── a\n";
        context.recentGitLog = "abc123 first";
        context.configFiles = {{"tsconfig.json", "{}"}, {"Makefile", "all:"}};
        const QString expected =
            "## What the founder is after (in their own words — authoritative, takes precedence over PRD, README "
            "and code)\nintent\n\n"
            "## README\nreadme\n\n"
            "## Idea & product (own docs)\n### prd.md\nidea\n\n"
            "## Build Config\nmanifest\n\n"
            "## Directories (depth 2)\n└── a\n\n\n"
            "## Recent commits\nabc123 first\n\n"
            "## Configuration files\n\n"
            "### Makefile\nall:\n\n"
            "### tsconfig.json\n{}";
        QCOMPARE(context.combined(100000), expected);
        // Over budget: the first characters are kept, counted as characters.
        QCOMPARE(context.combined(30), expected.left(30));
        context.configFiles.clear();
        QVERIFY(!context.combined(100000).contains("## Configuration files"));
    }

    void ownerIntentFromTheRecord()
    {
        QTemporaryDir dir;
        const QByteArray git = R"("git": {"is_repo": false, "has_uncommitted_changes": false}, "scoring": {})";
        const QByteArray intent =
            R"("owner_intent": {"text": "A tool for me. api_key: abc", "updated_at": "2025-01-01T00:00:00Z"})";
        test::writeFile(dir.filePath(".wibbelt"),
                        R"({"wibbelt_version": 1, "project_path": "/p", )" + git + ", " + intent + "}");
        QCOMPARE(ProjectContext::gather(dir.path()).ownerIntent, std::optional<QString>("A tool for me. api_key: ***"));
        // A record that does not decode gives no intent.
        test::writeFile(dir.filePath(".wibbelt"), R"({"project_path": "/p", )" + git + ", " + intent + "}");
        QVERIFY(!ProjectContext::gather(dir.path()).ownerIntent);
        test::writeFile(dir.filePath(".wibbelt"), "not json");
        QVERIFY(!ProjectContext::gather(dir.path()).ownerIntent);
    }
};

TAVRIN_TEST(ProjectContextTest)
#include "ProjectContextTest.moc"
