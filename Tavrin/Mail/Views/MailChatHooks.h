#pragma once

// What the chat takes from mail, handed to it by the assembly since the chat stands above mail:
// the vault search that checks a mail's claims, and the mail that waits for a reply.

#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"

namespace tavrin {
class MailStore;
class WibbeltStore;
} // namespace tavrin

namespace tavrin::MailChatHooks {

// The vault search that checks a mail's claims, for the chat's notes.
ChatNotes::Search noteSearch();
// The mail of `mails` that waits for a reply and may go to the AI, for the chat's mail;
// `mails` and `store` (whose clock says how old the headers are) must outlive it.
ChatMail::Waiting waiting(MailStore& mails, const WibbeltStore& store);

} // namespace tavrin::MailChatHooks
