#include "Tavrin/Mail/SecretIncidentCheck.h"
#include "tests/support/GitRepo.h"
#include "tests/support/GitThatStopsStarting.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using SecretIncidentCheck::Folder;

namespace {

const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n-----END OPENSSH PRIVATE KEY-----\n";

QString mailAbout(const QString& references, const QString& kind = QStringLiteral("Generic Private Key"))
{
    return QStringLiteral("1 INTERNAL SECRET INCIDENT DETECTED!\n\n[View]\n") + kind + QStringLiteral("\n\n")
        + references;
}

// The commit of the repository's last change.
QString head(const test::GitRepo& repo)
{
    return QString::fromUtf8(repo.git({QStringLiteral("rev-parse"), QStringLiteral("HEAD")})).trimmed();
}

} // namespace

class SecretIncidentCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // repo@commit
        QTest::addColumn<QString>("kind");
        QTest::newRow("no incident word") << "owner/shop (commit 1e2a1cf)" << QStringList{} << "";
        QTest::newRow("space after the slash")
            << mailAbout("owner/ shop (commit 1e2a1cf)") << QStringList{"shop@1e2a1cf"} << "Generic Private Key";
        QTest::newRow("upper-case digits") << mailAbout("owner/shop (commit 1E2A1CF)") << QStringList{} << "";
        QTest::newRow("capital Commit") << mailAbout("owner/shop (Commit 1e2a1cf)") << QStringList{} << "";
        QTest::newRow("same commit twice") << mailAbout("owner/shop (commit 1e2a1cf) owner/shop (commit 1e2a1cf)")
                                           << QStringList{"shop@1e2a1cf"} << "Generic Private Key";
        QString seven;
        QStringList five;
        for (int i = 0; i < 7; ++i) {
            seven += QStringLiteral("o/r%1 (commit %2aaaaaa)\n").arg(i).arg(i);
            if (i < 5)
                five << QStringLiteral("r%1@%2aaaaaa").arg(i).arg(i);
        }
        QTest::newRow("seven commits") << mailAbout(seven) << five << "Generic Private Key";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QString, kind);
        QStringList parsed;
        for (const SecretIncident& incident : SecretIncidentCheck::parse(text)) {
            parsed << incident.repo + QLatin1Char('@') + incident.commit;
            QCOMPARE(incident.kind, kind);
        }
        QCOMPARE(parsed, found);
    }

    // What the clone shows of the commit, by what the commit holds.
    void check_data()
    {
        QTest::addColumn<QStringList>("files"); // path=content, "KEY" for a key block
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("testData");
        QTest::newRow("key in tests, named by nothing")
            << QStringList{"tests/fixtures/deploy_key.pem=KEY"} << "Generic Private Key"
            << "tests/fixtures/deploy_key.pem: named like test data, nothing else names it." << true;
        QTest::newRow("key used by the source")
            << QStringList{"tests/deploy_key.pem=KEY", "src/app.py=open('deploy_key')", "tests/a_test.py=deploy_key",
                           "tests/b_test.py=deploy_key"}
            << "Generic Private Key"
            << "tests/deploy_key.pem: named like test data, also used by src/app.py." << false;
        QTest::newRow("only tests name it")
            << QStringList{"fixtures/id_rsa=KEY", "tests/a_test.py=id_rsa", "tests/b_test.py=id_rsa"}
            << "Generic Private Key"
            << "fixtures/id_rsa: named like test data, only tests use it (2)." << true;
        QTest::newRow("RSpec's folders are test data")
            << QStringList{"spec/support/deploy_key.pem=KEY", "specs/deploy.spec.js=deploy_key"}
            << "Generic Private Key"
            << "spec/support/deploy_key.pem: named like test data, only tests use it (1)." << true;
        QTest::newRow("no key in the commit")
            << QStringList{"README.md=hello"} << "Generic Private Key"
            << "No private key found in the 1 files of commit %1. Open the incident." << false;
        QTest::newRow("another kind") << QStringList{"config.env=TOKEN=x", "README.md=y"}
                                      << "Generic High Entropy Secret"
                                      << "Generic High Entropy Secret cannot be found by its look. The commit changed "
                                         "2 files; open the incident to see which."
                                      << false;
    }
    void check()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QFETCH(bool, testData);
        // A folder of the row's own: the rows share the test's HOME.
        const QString row = test::homeDir() + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag());
        const test::GitRepo repo(row + QStringLiteral("/Portfolio/Shop"));
        repo.commit(QStringLiteral("README.md"), "start\n", QStringLiteral("start"));
        for (const QString& file : files) {
            const QString path = file.section(QLatin1Char('='), 0, 0);
            const QString content = file.section(QLatin1Char('='), 1);
            test::writeFile(repo.file(path), content == QStringLiteral("KEY") ? key : content.toUtf8());
        }
        repo.git({QStringLiteral("add"), QStringLiteral("-A")});
        repo.git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("leak")});
        const QString commit = head(repo);
        // The repository is found whatever the case of its name; the first folder lacks the commit.
        const test::GitRepo other(row + QStringLiteral("/Elsewhere/shop"));
        other.commit(QStringLiteral("a.txt"), "a\n", QStringLiteral("a"));
        const std::vector<Folder> folders = {{QStringLiteral("shop"), other.path()},
                                             {QStringLiteral("Shop"), repo.path()}};
        const SecretFinding finding = SecretIncidentCheck::check({QStringLiteral("shop"), commit, kind}, folders);
        QCOMPARE(finding.lines, QStringList{line.contains(QStringLiteral("%1")) ? line.arg(commit) : line});
        QCOMPARE(finding.looksLikeTestData, testData);
    }

    void unknownRepositoryOrCommit()
    {
        const test::GitRepo repo(test::homeDir() + QStringLiteral("/unknown/shop"));
        repo.commit(QStringLiteral("README.md"), "start\n", QStringLiteral("start"));
        const std::vector<Folder> folders = {{QStringLiteral("shop"), repo.path()}};
        QCOMPARE(SecretIncidentCheck::check({QStringLiteral("web"), QStringLiteral("1e2a1cf"), {}}, folders).lines,
                 QStringList{"web is not among your projects on this computer, so nothing was checked."});
        QCOMPARE(SecretIncidentCheck::check({QStringLiteral("shop"), QStringLiteral("1e2a1cf"), {}}, folders).lines,
                 QStringList{"Commit 1e2a1cf is not in shop on this computer yet."});
        QVERIFY(SecretIncidentCheck::checkText(QStringLiteral("no such word here"), folders).lines.isEmpty());
    }

    // Where git cannot run (a configuration naming more filter drivers than the listing takes),
    // the check says so, never that the commit is not there.
    void gitThatCannotRunIsSaid()
    {
        const test::GitRepo repo(test::homeDir() + QStringLiteral("/unlistable/shop"));
        repo.commit(QStringLiteral("README.md"), "start\n", QStringLiteral("start"));
        const QString commit = head(repo);
        test::HostileRepos::overfillDriverListing(repo.path());
        const SecretFinding finding = SecretIncidentCheck::check(
            {QStringLiteral("shop"), commit, QStringLiteral("private key")}, {{QStringLiteral("shop"), repo.path()}});
        QCOMPARE(finding.lines.size(), 1);
        QVERIFY2(finding.lines.first().startsWith("git could not run in " + repo.path() + " ("),
                 qPrintable(finding.lines.first()));
    }

    // A git that stops starting after the key was found (the last `show`) leaves unknown what
    // else names the key: its words are said, and the key is not counted as test data.
    void grepThatCannotStartLeavesTheKeyUnknown()
    {
        const test::GitRepo repo(test::homeDir() + QStringLiteral("/grepless/shop"));
        repo.commit(QStringLiteral("README.md"), "start\n", QStringLiteral("start"));
        const QString path = QStringLiteral("tests/fixtures/deploy_key.pem");
        repo.commit(path, key, QStringLiteral("leak"));
        const QString commit = head(repo);
        const QString tools = test::homeDir() + QStringLiteral("/grepless/tools");
        test::gitThatStopsStartingAfter(tools, commit + QLatin1Char(':') + path);
        const test::ScopedVariable toolPath("TAVRIN_TOOL_PATH", tools.toUtf8());
        const SecretFinding finding = SecretIncidentCheck::check(
            {QStringLiteral("shop"), commit, QStringLiteral("Generic Private Key")},
            {{QStringLiteral("shop"), repo.path()}});
        QCOMPARE(finding.lines.size(), 1);
        const QString line = finding.lines.first();
        QVERIFY2(line.startsWith(path + ": named like test data; what else names it is unknown: git could not run in "
                                 + repo.path() + " ("),
                 qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral(").")), qPrintable(line));
        QVERIFY(!finding.looksLikeTestData);
    }
};

TAVRIN_TEST(SecretIncidentCheckTest)
#include "SecretIncidentCheckTest.moc"
