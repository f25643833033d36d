#pragma once

// The one way the application reaches the Cloudflare account: a run of `brummholt-mcp
// cloudflare …`, through the secrets runner `verwahrix` when it is installed, else with the
// token kept in the desktop's secrets store in its environment. A read that fails that way is
// tried once more directly (the helper then finds the token itself); a change runs only with
// the runner's or the kept token, which alone may write.

#include "common/ProcessResult.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

class CloudflareHelper final {
public:
    // Where the programs are; absent: not there.
    struct Places {
        std::optional<QString> helper;
        std::optional<QString> secretsRunner;
        // Reads the token kept in the secrets store (blocking; asked on the worker, only
        // without a runner). Empty: no store is asked.
        std::function<std::optional<QString>()> keptToken;
    };

    // The helper beside the application's executable and the secrets runner as secretsRunner()
    // finds it, each only when it is an executable file, and the secrets store's token. Reads
    // the file system, not the store.
    static Places locate();
    // `folder`/brummholt-mcp, else `folder`/../brummholt_mcp/brummholt-mcp (a build tree), the
    // first that is an executable file.
    static std::optional<QString> helperIn(const QString& folder);
    // The first executable file of `candidates`.
    static std::optional<QString> firstExecutable(const QStringList& candidates);
    // `verwahrix` on the tool locator's search path, else in ~/bin (where it is often kept).
    static std::optional<QString> secretsRunner();

    // Blocking (run it on a worker): one run of the helper with `arguments`, holding a permit
    // of the shared process gate. Absent when nothing could be run. A stop ends the child and
    // answers absent.
    static std::optional<ProcessResult> run(const Places& places, const QStringList& arguments,
                                            std::chrono::seconds timeout, bool write, std::stop_token stop = {});
};

} // namespace tavrin
