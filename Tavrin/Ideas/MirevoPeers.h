#pragma once

// What the idea sender reaches outside itself, as functions: the service's transport, the
// token's keychain, whether the repository is the user's own, the Codex tool, the browser and
// the project's record. live() gives the real ones; tests put in their doubles. The blocking
// ones run on the I/O pool.

#include "Tavrin/Ideas/MirevoTransport.h"
#include "Tavrin/Lifecycle/OrderOrigin.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace tavrin {

class WibbeltStore;

struct MirevoPeers {
    QString endpoint;
    MirevoTransport transport;
    std::function<std::optional<QString>()> readToken;
    std::function<bool(const QString& token)> writeToken;
    std::function<void()> forgetToken;
    std::function<OrderOrigin(const QString& path, bool isFork)> origin;
    std::function<std::optional<QString>()> codexPath;
    std::function<bool(const QString& codex)> codexSignedIn;
    // Throws the Codex runner's errors.
    std::function<QByteArray(const QString& scene, const QString& codex, int timeoutSeconds)> paint;
    std::function<QString(const QString& prompt, const QString& codex, int timeoutSeconds)> codexAnswer;
    // How long one Codex run (a draft or a picture) may take; a test shortens it.
    int codexSeconds = 300;
    // Through the address gate; false when nothing opened.
    std::function<bool(const QString& address)> openAddress;
    // Notes the idea's id in the project's record; throws on failure.
    std::function<void(const QString& path, const QString& ideaId)> noteIdea;
    std::function<QString()> hostName;
    // The wait between two polls of a device sign-in: the service's interval in seconds, at
    // least one; a test shortens it.
    std::function<int(int interval)> pollMilliseconds = [](int interval) { return std::max(interval, 1) * 1000; };
    // The clock a device sign-in's deadline runs on: monotonic, as the wall clock may jump (a
    // time correction, a change of zone); a test steps its own.
    std::function<std::chrono::steady_clock::time_point()> monotonicNow = [] {
        return std::chrono::steady_clock::now();
    };

    static MirevoPeers live(WibbeltStore& store);
};

} // namespace tavrin
