#pragma once

// A stand-in for a program the code under test starts: a shell script, owner-only and executable.
// What a stand-in notes for the test it writes with `... | record FILE`: the whole text goes to a
// temporary name beside FILE, then is renamed to it, so that a test that finds FILE reads all of
// it, never what a shell wrote between its truncation and its write.

#include <QByteArray>
#include <QString>

namespace tavrin::test {

// Writes the script `path` running `body` under /bin/sh, with `record` defined.
void writeStandIn(const QString& path, const QByteArray& body);

// `text` as one word of /bin/sh, between single quotes.
QByteArray shellQuoted(const QString& text);

} // namespace tavrin::test
