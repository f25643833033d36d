#pragma once

// The fake installers of tests/fixtures/bin (npm, apt-get, pkexec over fake-installer): their
// answer is set through FAKE_INSTALL_* variables and their calls go to one log file.

#include <QByteArray>
#include <QString>

namespace tavrin::test {

// Clears every FAKE_INSTALL_* answer and points the fakes at a fresh, empty call log below the
// test HOME; returns its path.
QString resetFakeInstaller();

} // namespace tavrin::test
