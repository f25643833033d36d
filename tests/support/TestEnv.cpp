#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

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

QByteArray run(const QString& program, const QStringList& args, const QString& workDir, const QStringList& extraEnv)
{
    QProcess process;
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    auto env = QProcessEnvironment::systemEnvironment();
    for (const auto& pair : extraEnv) {
        const auto at = pair.indexOf('=');
        env.insert(pair.left(at), pair.mid(at + 1));
    }
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // A failed set-up step must fail the test, not turn into an expected absence later.
        const QString message = program + ' ' + args.join(' ')
            + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace tavrin::test
