#pragma once

// A Python child for tests that signal it: its script sets up what it does on a signal, says
// "ready", then waits for up to two minutes.
//
// Python runs a handler only between its own steps. A signal that comes after "ready" but before
// a plain time.sleep() has begun is noted and then left until the sleep ends, two minutes later:
// the child looks deaf to it. Here the wait is a select() on the interpreter's wake-up pipe,
// which holds a byte for every signal caught since the handlers were set, so the handler runs as
// soon as the signal comes, whenever that is.

#include <QString>

namespace tavrin::test {

// `setup` is Python code run at the start, such as "signal.signal(signal.SIGTERM, ...)"; os,
// select, signal, sys and time are imported for it.
QString signalReadyPython(const QString& setup);

} // namespace tavrin::test
