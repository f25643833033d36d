#pragma once

#include "MailKit/ImapArg.h"

#include <QString>

#include <vector>

namespace tavrin::mail {

// One command before its tag: the command word ("UID STORE" for UID commands) and its
// arguments in wire order.
struct ImapCommand {
    QString verb;
    std::vector<ImapArg> args;

    bool operator==(const ImapCommand& other) const = default;
};

} // namespace tavrin::mail
