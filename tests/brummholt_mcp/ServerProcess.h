#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin::test {

struct ServerRun {
    int exitCode = -1;
    QList<QByteArray> lines; // standard output, one entry per line
    QByteArray standardError;
};

// Runs the built brummholt-mcp with `arguments`, feeds `input` on standard input and waits.
ServerRun runServer(const QStringList& arguments, const QByteArray& input, const QStringList& extraEnv = {});

} // namespace tavrin::test
