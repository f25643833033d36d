#pragma once

// How the setup-check card reads a check: the status word and its colour (compared exactly:
// "Green" is not "green"), the optional blocker and fix lines, and the card's spoken label.

#include "Tavrin/Projects/ReportTint.h"
#include "Tavrin/Records/SetupCheck.h"

#include <QString>

#include <optional>

namespace tavrin::SetupCheckLook {

struct Status {
    QString word;
    ReportTint tint = ReportTint::red;

    bool operator==(const Status&) const = default;
};

Status status(const QString& status);
// "Start check · starts"
QString heading(const SetupCheck& check);
// "Blocker: …" and "→ …", absent when the field is absent or empty.
std::optional<QString> blockerLine(const SetupCheck& check);
std::optional<QString> fixLine(const SetupCheck& check);
// "Start check starts: Builds and serves on :3000."
QString accessibleName(const SetupCheck& check);

inline constexpr auto rerunHelp = u"Run the setup check again";

} // namespace tavrin::SetupCheckLook
