#pragma once

// The one way the application reaches the Cloudflare account: a run of `brummholt-mcp
// cloudflare …`, through the secrets runner `verwahrix` when it is installed. A read that
// fails through the runner is tried once more directly (the helper then finds the token
// itself); a change runs only through the runner, whose token alone may write.

#include "common/ProcessResult.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin {

class CloudflareHelper final {
public:
    // Where the programs are; absent: not there.
    struct Places {
        std::optional<QString> helper;
        std::optional<QString> secretsRunner;
    };

    // The helper beside the application's executable and the first runner of runnerCandidates(),
    // each only when it is an executable file. Reads the file system.
    static Places locate();
    // `folder`/brummholt-mcp, else `folder`/../brummholt_mcp/brummholt-mcp (a build tree), the
    // first that is an executable file.
    static std::optional<QString> helperIn(const QString& folder);
    // The first executable file of `candidates`.
    static std::optional<QString> firstExecutable(const QStringList& candidates);
    // ~/bin/verwahrix, /opt/homebrew/bin/verwahrix, /usr/local/bin/verwahrix.
    static QStringList runnerCandidates();

    // Blocking (run it on a worker): one run of the helper with `arguments`, holding a permit
    // of the shared process gate. Absent when nothing could be run. A stop ends the child and
    // answers absent.
    static std::optional<ProcessResult> run(const Places& places, const QStringList& arguments,
                                            std::chrono::seconds timeout, bool write, std::stop_token stop = {});
};

} // namespace tavrin
