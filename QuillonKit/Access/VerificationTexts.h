#pragma once

// The verification flow's closing notices in the language of the moment (QVNL10n).

#include <QString>

namespace tavrin::quillon::verificationTexts {

QString offline();
QString ready();
QString ok();

} // namespace tavrin::quillon::verificationTexts
