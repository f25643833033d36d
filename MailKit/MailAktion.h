#pragma once

// The two changing actions on single mails; the raw text is what the action log stores.

#include "common/EnumText.h"

namespace tavrin::mail {

enum class MailAktion {
    Erledigt, // marked read and taken out of the Inbox
    Papierkorb, // moved to the Trash
};

} // namespace tavrin::mail

namespace tavrin {

template <>
struct EnumText<mail::MailAktion> {
    static constexpr std::pair<mail::MailAktion, const char*> values[] = {{mail::MailAktion::Erledigt, "erledigt"},
                                                                          {mail::MailAktion::Papierkorb, "papierkorb"}};
};

} // namespace tavrin
