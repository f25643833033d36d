#pragma once

// The application's own feature register and release logs, compiled in as resources: nothing
// is read from disk or the network, and a register that does not decode leaves the help
// unavailable until the next version.

#include <QByteArray>

#include <vector>

namespace tavrin::HelpContent {

QByteArray registerText();
// The logs in the order 1.3.0, 1.3.1, 1.4.0, 2.0.0.
std::vector<QByteArray> releaseTexts();

} // namespace tavrin::HelpContent
