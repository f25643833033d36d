/*
 * Runs the built server once as a child process, with all its input written up front, and gathers
 * how it ended into a ServerRun.
 */
#include "tests/brummholt_mcp/ServerProcess.h"

#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QtTest>

namespace tavrin::test {

ServerRun runServer(const QStringList& arguments, const QByteArray& input, const QStringList& extraEnv)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : extraEnv) {
        // Split at the first '=', so "A=b=c" sets A to "b=c"; an entry without one removes that
        // variable.
        const auto at = pair.indexOf(QLatin1Char('='));
        if (at < 0)
            env.remove(pair);
        else
            env.insert(pair.left(at), pair.mid(at + 1));
    }
    process.setProcessEnvironment(env);
    process.start(buildDir() + QStringLiteral("/brummholt_mcp/brummholt-mcp"), arguments);
    ServerRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return run;
    // A crash reports -1, as a failed start or a time-out does.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QByteArray out = process.readAllStandardOutput();
    run.lines = out.split('\n');
    // Output "a\n" splits into "a" and an empty entry, which is dropped.
    if (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();
    run.standardError = process.readAllStandardError();
    return run;
}

} // namespace tavrin::test
