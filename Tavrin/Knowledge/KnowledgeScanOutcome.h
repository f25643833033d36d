#pragma once

// What a finished knowledge scan tells on the status line: how far it came and what it found,
// so that a scan that found nothing, or could not ask for most projects, never reads as one
// that filled the page.

#include <QString>
#include <QtGlobal>

namespace tavrin {

struct KnowledgeScanOutcome final {
    qint64 done = 0;
    qint64 total = 0;
    // Capabilities the answers named, and in how many projects.
    qint64 capabilities = 0;
    qint64 projectsWithCapabilities = 0;
    // Projects whose question failed.
    qint64 failed = 0;

    // "Knowledge scan done: 2/2 · 5 capabilities in 2 projects", "… · no capabilities found",
    // with " · ⚠️ 1 could not be scanned, see the log" when some failed.
    QString line() const;
    // Every project asked failed: the scan is reported as failed, not done.
    bool failedThroughout() const { return done > 0 && failed >= done; }
    void count(qint64 found, bool questionFailed);
};

} // namespace tavrin
