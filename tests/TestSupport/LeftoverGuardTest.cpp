#include "tests/support/LeftoverGuard.h"
#include "tests/support/ProcessRuns.h"
#include "tests/support/TestRegistry.h"

#include <QSaveFile>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

#include <csignal>
#include <unistd.h>

using namespace tavrin;

namespace {

// Where the victim below writes the id of the process it leaves behind.
constexpr char strayFileVariable[] = "TAVRIN_LEFTOVER_STRAY_FILE";

} // namespace

// A test killed at its time-out (CTest sends SIGKILL) leaves nothing running: the child it
// started, which does not end with its parent, is killed by the test's guard.
class LeftoverGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aChildOfAKilledTestIsKilled()
    {
        QTemporaryDir folder;
        const QString strayFile = folder.filePath(u"stray"_qs);
        QProcess victim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(strayFileVariable), strayFile);
        victim.setProcessEnvironment(environment);
        victim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        victim.start(QCoreApplication::applicationFilePath(), {u"LeftoverGuardVictim"_qs});
        QVERIFY(victim.waitForStarted());
        QTRY_VERIFY(QFile::exists(strayFile));
        QFile file(strayFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 stray = file.readAll().toLongLong();
        QVERIFY(stray > 0);
        // Whatever fails below, the child goes with this test (a failed check ends the function).
        const auto strayGoes = qScopeGuard([stray] {
            if (test::processRuns(stray))
                ::kill(pid_t(stray), SIGKILL);
        });
        QVERIFY(test::processRuns(stray));
        // The victim's child carries this test's token too, after the victim's own: this test's
        // guard would find it as well.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(stray));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        const QByteArray prefix = QByteArray(test::leftoverGuard::variable) + '=';
        const QList<QByteArray> entries = environ.readAll().split('\0');
        const auto runs = std::find_if(entries.begin(), entries.end(),
                                       [&prefix](const QByteArray& entry) { return entry.startsWith(prefix); });
        QVERIFY(runs != entries.end());
        const QList<QByteArray> tokens = runs->mid(prefix.size()).split(':');
        QCOMPARE(tokens.size(), qgetenv(test::leftoverGuard::variable).split(':').size() + 1);
        QCOMPARE(tokens.mid(0, tokens.size() - 1), qgetenv(test::leftoverGuard::variable).split(':'));
        QVERIFY(tokens.back().startsWith(QByteArray("test-run-" + QByteArray::number(victim.processId()) + '-')));
        // It does not end with its parent, as a server that ignores SIGTERM does not.
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(20000));
        QVERIFY2(QTest::qWaitFor([stray] { return !test::processRuns(stray); }, test::eventWaitGuardMs),
                 "the child of the killed test still runs");
    }
};

TAVRIN_TEST(LeftoverGuardTest)

// Run by aChildOfAKilledTestIsKilled as a test process of its own, never by CTest (it registers
// without TAVRIN_TEST's line): it starts a child that outlives it and waits to be killed.
class LeftoverGuardVictim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leavesAChildAndWaitsToBeKilled()
    {
        const QString strayFile = qEnvironmentVariable(strayFileVariable);
        QVERIFY2(!strayFile.isEmpty(), "run by LeftoverGuardTest only");
        auto* stray = new QProcess(this);
        stray->start(u"sleep"_qs, {u"100000"_qs});
        QVERIFY(stray->waitForStarted());
        QSaveFile file(strayFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(stray->processId()));
        QVERIFY(file.commit());
        for (;;)
            ::pause();
    }
};

static const test::Registrar leftoverVictimRegistrar("LeftoverGuardVictim",
                                                     [] { return std::unique_ptr<QObject>(new LeftoverGuardVictim); });

#include "LeftoverGuardTest.moc"
