#include "tests/support/StandInScript.h"

#include "tests/support/TestEnv.h"

#include <QFile>

namespace tavrin::test {

namespace {

// The temporary name holds the shell's process id: two stand-ins recording at once never share one.
constexpr char recordFunction[] = "record() { cat > \"$1.part.$$\" && mv -f -- \"$1.part.$$\" \"$1\"; }\n";

} // namespace

void writeStandIn(const QString& path, const QByteArray& body)
{
    writeFile(path, QByteArray("#!/bin/sh\n") + recordFunction + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray shellQuoted(const QString& text)
{
    return "'" + text.toUtf8().replace("'", "'\\''") + "'";
}

} // namespace tavrin::test
