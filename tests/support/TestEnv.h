#pragma once

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tavrin::test {

// The source folder, for fixtures.
QString sourceDir();
// The build folder, for the programs under test.
QString buildDir();
// tests/fixtures/<relative>
QString fixturePath(const QString& relative);
// How long CTest lets this test class run before it ends it (longer in a sanitizer's build):
// a wait for a child that runs most of the class stays within it, to fail with its own words.
std::chrono::seconds runLimit();
// The temporary HOME this test process runs under.
QString homeDir();

// Points the tool search path (TAVRIN_TOOL_PATH) at an empty folder: no AI tool or gh is
// found, so nothing rates or lists on its own.
void hideTools();

// Writes a file (creating folders), failing the test on error.
void writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);
// Sets a file's or folder's access and modification times (without following a link), failing
// the test on error: a fixture's files carry the fixture's clock, not the kernel's.
void stampFile(const QString& path, const QDateTime& when);

// Runs a program to completion and returns its standard output; fails the test on a
// non-zero exit. For setting up fixtures (git repositories and the like).
QByteArray run(const QString& program, const QStringList& args, const QString& workDir = {},
               const QStringList& extraEnv = {});

// The next whole line a started child writes, without its line end; empty if none came in time.
// A child may write one printed line in pieces (Python does), so a first readyRead is not enough.
QByteArray readWholeLine(QProcess& child, int timeoutMs = 10000);

// Runs one test function of this executable again (the current row of its data table alone),
// in a process of its own as the unprivileged user nobody (through setpriv), for the permission
// cases root passes by. Empty when it passed,
// else what went wrong with the child's output.
QString failureUnprivileged(const char* testClass, const char* function);

} // namespace tavrin::test
