#pragma once

// The onboarding view's texts in the language of the moment (QVNL10n).

#include <QString>

namespace tavrin::quillon::onboardingTexts {

QString welcomeTitle();
QString welcomeText();
QString firstPromise();
QString secondPromise();
QString notNow();
QString haveInviteCode();
QString inviteTitle();
QString hint();
QString codePlaceholder();
QString failure();
QString back();
QString signIn();
QString signingIn();

} // namespace tavrin::quillon::onboardingTexts
