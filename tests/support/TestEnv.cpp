#include "tests/support/TestEnv.h"

#include "common/ProcessRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

namespace tavrin::test {

namespace {

// CTest hands the folders to every test process; the compile commands stay free of
// absolute paths so that another checkout of the same commit hits the compiler cache.
QString folderFromEnvironment(const char* name)
{
    const QString folder = qEnvironmentVariable(name);
    if (folder.isEmpty())
        qFatal("%s is not set: run the tests through ctest", name);
    return folder;
}

} // namespace

QString sourceDir()
{
    return folderFromEnvironment("TAVRIN_SOURCE_DIR");
}
QString buildDir()
{
    return folderFromEnvironment("TAVRIN_BUILD_DIR");
}
std::chrono::seconds runLimit()
{
    bool read = false;
    const int seconds = qEnvironmentVariableIntValue("TAVRIN_TEST_TIMEOUT", &read);
    if (!read || seconds <= 0)
        qFatal("TAVRIN_TEST_TIMEOUT is not set: run the tests through ctest");
    return std::chrono::seconds(seconds);
}
QString fixturePath(const QString& relative)
{
    return sourceDir() + "/tests/fixtures/" + relative;
}
QString homeDir()
{
    return qEnvironmentVariable("HOME");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable("cannot write " + path));
    file.write(content);
}

void stampFile(const QString& path, const QDateTime& when)
{
    const timespec time{time_t(when.toSecsSinceEpoch()), long(when.time().msec()) * 1'000'000};
    const timespec times[2] = {time, time};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        QFAIL(qPrintable("cannot set the times of " + path));
}

void hideTools()
{
    const QString noTools = homeDir() + QStringLiteral("/no-tools");
    QDir().mkpath(noTools);
    qputenv("TAVRIN_TOOL_PATH", noTools.toUtf8());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Started by the application's own runner, not QProcess: QProcess starts its child with
// clone(CLONE_VM) on the calling thread's stack, so the child runs ThreadSanitizer's interceptors
// on that thread's own bookkeeping, and the sanitizer then loses what the thread hands to pool
// threads afterwards (every later hand-over of a test that made a repository looked like a race).
QByteArray readWholeLine(QProcess& child, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!child.canReadLine() && child.state() != QProcess::NotRunning && !deadline.hasExpired())
        child.waitForReadyRead(int(deadline.remainingTime()));
    return child.canReadLine() ? child.readLine().trimmed() : QByteArray();
}

QByteArray run(const QString& program, const QStringList& args, const QString& workDir, const QStringList& extraEnv)
{
    ProcessRequest request;
    request.program = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    request.arguments = args;
    request.folder = workDir;
    for (const QString& pair : extraEnv) {
        const auto at = pair.indexOf(u'=');
        request.setEnvironment.insert(pair.left(at), pair.mid(at + 1));
    }
    request.timeout = std::chrono::seconds(60);
    request.decoding = ProcessRequest::Decoding::lenient;
    QString failure;
    try {
        const ProcessResult result = ProcessRunner::run(request);
        if (result.succeeded())
            return result.output.toUtf8();
        failure = result.errorOutput.trimmed();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // A failed set-up step must fail the test, not turn into an expected absence later.
    const QString message = program + u' ' + args.join(u' ') + QStringLiteral(" failed: ") + failure;
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    return {};
}

QString failureUnprivileged(const char* testClass, const char* function)
{
    const QString nobody = QStringLiteral("65534");
    // A row of a data table runs alone, under its own name.
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QString selector = QString::fromUtf8(function) + (tag.isEmpty() ? QString() : u':' + tag);
    ProcessRequest request;
    request.program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (request.program.isEmpty())
        return QStringLiteral("setpriv is missing: run scripts/install-deps");
    request.arguments = {u"--reuid="_qs + nobody,
                         u"--regid="_qs + nobody,
                         u"--clear-groups"_qs,
                         u"--pdeathsig=KILL"_qs,
                         u"--"_qs,
                         QCoreApplication::applicationFilePath(),
                         QString::fromUtf8(testClass),
                         selector};
    request.folder = QDir::tempPath(); // the child makes its own HOME there
    request.timeout = std::chrono::seconds(60);
    request.decoding = ProcessRequest::Decoding::lenient;
    try {
        const ProcessResult result = ProcessRunner::run(request);
        const QString output = result.output + result.errorOutput;
        // The function must have run and passed, not merely been absent.
        const QString passed = u"PASS   : "_qs + QString::fromUtf8(testClass) + u"::"_qs + QString::fromUtf8(function)
            + u'(' + tag + u')';
        if (result.succeeded() && output.contains(passed))
            return {};
        return u"the unprivileged run failed:\n"_qs + output;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace tavrin::test
