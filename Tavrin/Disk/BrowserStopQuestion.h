#pragma once

// The question before left-behind automation browsers are stopped: one line per browser (who
// started it and when), why they count as left behind, and "Stop" or "Stop All". Nothing is
// destroyed that the user keeps, so the button is not drawn as destructive; Return cancels all
// the same, as the stop reaches processes the program did not start.

#include "Tavrin/Disk/StorageAdvice.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct BrowserStopQuestion final {
    QString question;
    // The browsers' lines, a blank line, then why they may go.
    QString message;
    QString confirm;
    bool operator==(const BrowserStopQuestion&) const = default;

    // None for no browsers: nothing is asked then. `now` is when the question is put.
    static std::optional<BrowserStopQuestion> of(const std::vector<StorageAdvice::Browser>& browsers,
                                                 const QDateTime& now);
};

} // namespace tavrin
