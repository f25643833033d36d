#pragma once

// The texts of the feedback window and the settings block, decided from what the user is.

#include "Tavrin/Beta/SubmitStatus.h"

#include <QString>

#include <optional>

namespace tavrin::betaTexts {

// The form's first line: who the report goes out as.
QString formIntro(const std::optional<QString>& handle);
// The status line under the form: empty while editing or sending; a report not sent says why.
QString statusLine(const SubmitStatus& status);
// What the main window's status line says of a report once its window has closed: "Bug report
// sent — thanks.", or that it was saved to go out later.
QString afterClosing(SubmitStatus::Kind kind);
// The settings block's line, first match wins: a tester, the last request unreachable, once
// verified here and checked now without access, else the invitation.
struct BlockFacts {
    bool ready = false;
    std::optional<QString> handle;
    bool unreachable = false;
    bool betaTester = false;
    bool checked = false;
};
QString blockLine(const BlockFacts& facts);
// The block's button: "Send Feedback…" for a tester, else "Opening…" while a request runs.
QString blockButton(bool ready, bool busy);

inline constexpr char16_t notTesterLead[] =
    u"Reports go to the Tavrin team through the beta-testing service — for beta testers only.";
inline constexpr char16_t notTesterWay[] =
    u"Become a beta tester: confirm your mobile number once, then we approve you. Or tell us on GitHub — no "
    u"sign-up needed beyond your GitHub account.";
inline constexpr char16_t unreachable[] = u"Couldn’t reach the beta-testing service — try again later.";
inline constexpr char16_t becomeTester[] = u"Become a Beta Tester…";
inline constexpr char16_t sendFeedback[] = u"Send Feedback…";
// A build without a testing service: nothing to sign in to, nowhere to send a report.
inline constexpr char16_t notSetUp[] =
    u"Beta testing isn’t set up in this build: it has no testing service to sign in to.";
inline constexpr char16_t overlaySwitch[] = u"Show the tester button over the main window";

} // namespace tavrin::betaTexts
