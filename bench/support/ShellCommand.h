#pragma once

// One `/bin/sh -c command` of a peer, started as earlyEnd lists its children (a group of its
// own, ended with the benchmark) and waited for; both output streams are read as they come.

#include <QByteArray>
#include <QString>

namespace tavrin::bench {

struct ShellCommand final {
    int exitCode = -1; // -1: ended by a signal or not started
    QByteArray output;
    QByteArray errorOutput;

    bool succeeded() const { return exitCode == 0; }

    static ShellCommand run(const QString& command);
};

} // namespace tavrin::bench
