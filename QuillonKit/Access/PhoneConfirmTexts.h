#pragma once

// The phone confirmation sheet's and the phone gate's texts in the language of the moment (QVNL10n).

#include <QString>

namespace tavrin::quillon::phoneConfirmTexts {

QString title();
QString close();
QString explanation();
QString waiting();
QString primary();
QString noApp();
QString linkFailure();
QString timedOut();
QString awaitingApproval();
QString ok();
QString gateAlertTitle();

} // namespace tavrin::quillon::phoneConfirmTexts
