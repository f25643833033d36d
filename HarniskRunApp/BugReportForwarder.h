#pragma once

// The host's own sink for bug reports: the service hands it every report it builds, on one of
// the service's worker threads, and goes on when forward() returns.

namespace tavrin::runapp {

struct BugReport;

class BugReportForwarder {
public:
    virtual ~BugReportForwarder() = default;
    virtual void forward(const BugReport& report) = 0;
};

} // namespace tavrin::runapp
