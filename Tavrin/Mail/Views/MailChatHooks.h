#pragma once

// What the chat takes from mail, handed to it at registration since the chat stands above mail:
// the vault search that checks a mail's claims, and the mail that waits for a reply.

namespace tavrin {
class MailStore;
class MainRegistry;
} // namespace tavrin

namespace tavrin::MailChatHooks {

void install(MainRegistry& registry, MailStore& mails);

} // namespace tavrin::MailChatHooks
