#pragma once

// What the beta testing reads of the application's defaults: the developer's switch, whether the
// user was once verified on this computer, the tester service's address (none until one is set:
// nothing is sent before), the project and tester code handed to the kit, and the public issue
// tracker's new-issue page that users who are not testers are sent to.

#include "QuillonKit/QuillonKitConfig.h"

#include <QString>
#include <QUrl>

namespace tavrin {

class Defaults;

struct BetaSettings {
    static constexpr char16_t developerLiveLinkKey[] = u"developerLiveLink";
    static constexpr char16_t betaTesterKey[] = u"qvn.betaTester";
    static constexpr char16_t serviceAddressKey[] = u"qvn.serviceURL";
    static constexpr char16_t projectIdKey[] = u"qvn.projectId";
    static constexpr char16_t testerCodeKey[] = u"qvn.testerCode";
    static constexpr char16_t issuesAddressKey[] = u"qvn.issuesURL";
    // The tester's own switch for the floating tester button over the main window.
    static constexpr char16_t testerOverlayKey[] = u"qvn.testerOverlay";
    static constexpr char16_t defaultIssuesAddress[] = u"https://github.com/tavrin-app/tavrin/issues/new";

    bool developerLiveLink = false;
    bool betaTester = false;
    bool testerOverlay = false;
    // Empty unless set to an address the kit may talk to (TLS, or plain to loopback).
    QUrl serviceAddress;
    // Whether this build has a testing service to sign in to.
    bool hasService() const { return !serviceAddress.isEmpty(); }
    QString projectId;
    QString testerCode;
    QUrl issuesAddress;

    static BetaSettings read(const Defaults& defaults);
    // The kit's configuration for the application: every capture on, sessions synced, crashes
    // kept for the tester to send, the week's summary on Sunday.
    quillon::QuillonKitConfig kitConfig() const;
};

namespace betaSettings {

// Remembers that a verification ended with the tester ready; nothing clears it.
void rememberTester(Defaults& defaults);
// The tester's own switch for the floating tester button.
void setTesterOverlay(const Defaults& defaults, bool on);

} // namespace betaSettings

} // namespace tavrin
