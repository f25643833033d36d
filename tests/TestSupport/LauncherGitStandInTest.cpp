#include "common/GitRequest.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// How the victim below runs git in a repository of its own.
constexpr char gitVictimVariable[] = "TAVRIN_GIT_VICTIM";

} // namespace

// Every git the program starts on its own goes through the launcher: a test whose program runs
// git any other way fails, however the call site names git, also when the test's own checks pass.
class LauncherGitStandInTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aGitRunWithoutTheLauncherFailsItsTest_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("named");
        QTest::newRow("through the launcher") << u"launcher"_qs << 0 << false;
        QTest::newRow("located and run as it is") << u"located"_qs << 1 << true;
        QTest::newRow("its version asked") << u"version"_qs << 0 << false;
    }
    void aGitRunWithoutTheLauncherFailsItsTest()
    {
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(bool, named);
        QProcess victim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(gitVictimVariable), how);
        victim.setProcessEnvironment(environment);
        victim.start(QCoreApplication::applicationFilePath(), {u"LauncherGitVictim"_qs});
        QVERIFY(victim.waitForFinished(60000));
        const QString errors = QString::fromUtf8(victim.readAllStandardError());
        QCOMPARE(victim.exitStatus(), QProcess::NormalExit);
        QVERIFY2(victim.exitCode() == status, qPrintable(errors));
        QVERIFY2(errors.contains(u"the program ran git without the launcher"_qs) == named, qPrintable(errors));
        if (named)
            QVERIFY2(errors.contains(u": git -C "_qs) && errors.contains(u" status"_qs), qPrintable(errors));
        // Its own checks passed: only the git run without the launcher failed it.
        QVERIFY2(!QString::fromUtf8(victim.readAllStandardOutput()).contains(u"FAIL!"_qs), qPrintable(errors));
    }
};

TAVRIN_TEST(LauncherGitStandInTest)

// Run by the test above as a test process of its own, never by CTest: it runs git in the way it
// is given, as the program's code would; a git refused is no failure of its own checks.
class LauncherGitVictim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsGit()
    {
        const QString how = qEnvironmentVariable(gitVictimVariable);
        QVERIFY2(!how.isEmpty(), "run by LauncherGitStandInTest only");
        QTemporaryDir repository;
        test::run(u"git"_qs, {u"init"_qs, u"-q"_qs, repository.path()});
        // The name made at run time, as no text rule could read it.
        const QString name = QStringLiteral("gi") + u't';
        ProcessRequest request;
        if (how == u"launcher"_qs) {
            request = GitRequest::make(repository.path(), {u"status"_qs});
        } else {
            const std::optional<QString> git = ToolLocator::find(name);
            QVERIFY(git);
            request.program = *git;
            request.arguments = how == u"version"_qs ? QStringList{u"--version"_qs}
                                                     : QStringList{u"-C"_qs, repository.path(), u"status"_qs};
        }
        const ProcessResult result = ProcessRunner::run(request);
        // The real git ran for the launcher's run and for the version.
        if (how != u"located"_qs)
            QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
    }
};

static const test::Registrar gitVictimRegistrar("LauncherGitVictim",
                                                [] { return std::unique_ptr<QObject>(new LauncherGitVictim); });

#include "LauncherGitStandInTest.moc"
