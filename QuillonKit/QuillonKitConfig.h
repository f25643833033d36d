#pragma once

// The kit's configuration, fixed when the host starts the kit. The host passes every field; the
// service address has no default, and a kit whose address is unset sends nothing.

#include "QuillonKit/QVNEnvironment.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::quillon {

struct QuillonKitConfig {
    // The project and tester code the host's settings start from.
    static constexpr char16_t defaultProjectId[] = u"3f1d9c42-7a0e-4b58-9d21-c6e0a4b7f583";
    static constexpr char16_t defaultTesterCode[] = u"KESTREL-BIRCHAM";

    QString projectId;
    QString testerCode;
    QUrl apiBaseURL;
    bool captureScreenViews = false;
    bool captureTapEvents = false;
    bool captureErrors = false;
    bool captureCrashes = false;
    bool syncSessions = false;
    bool crashAutoUpload = false;
    int weeklySubmissionDay = 1; // 1...7, clamped by every constructor
    bool debugMode = false;
    std::optional<QString> bundleIdOverride;
    bool enableLiveLink = false;

    static int clampedDay(int day);
    // The configuration with its submission day clamped; construct through this or copyWith.
    QuillonKitConfig clamped() const;

    // The development pair only when forceLocal is present and true; debugMode says which was used.
    struct Pair {
        QString projectId;
        QUrl apiBaseURL;
    };
    static QuillonKitConfig localFirst(const Pair& production, const Pair& development, const QString& testerCode,
                                       std::optional<bool> forceLocal, const QuillonKitConfig& switches);

    // Present members replace fields; an absent override keeps the one set, so none is cleared.
    struct Changes {
        std::optional<QString> projectId;
        std::optional<QString> testerCode;
        std::optional<QUrl> apiBaseURL;
        std::optional<bool> captureScreenViews;
        std::optional<bool> captureTapEvents;
        std::optional<bool> captureErrors;
        std::optional<bool> captureCrashes;
        std::optional<bool> syncSessions;
        std::optional<bool> crashAutoUpload;
        std::optional<int> weeklySubmissionDay;
        std::optional<bool> debugMode;
        std::optional<QString> bundleIdOverride;
        std::optional<bool> enableLiveLink;
    };
    QuillonKitConfig copyWith(const Changes& changes) const;

    QVNEnvironment environment() const { return deriveEnvironment(apiBaseURL); }

    bool operator==(const QuillonKitConfig&) const = default;
};

} // namespace tavrin::quillon
