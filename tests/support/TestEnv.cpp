#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace tavrin::test {

QString sourceDir()
{
    return QString::fromUtf8(TAVRIN_SOURCE_DIR);
}
QString buildDir()
{
    return QString::fromUtf8(TAVRIN_BUILD_DIR);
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
        qWarning().noquote() << program << args.join(' ') << "failed:" << process.readAllStandardError();
        return QByteArray("<<failed>>");
    }
    return process.readAllStandardOutput();
}

} // namespace tavrin::test
