#pragma once

// To-do proposals from mail headers by four fixed rules (security, deadline, failure, money),
// without any AI and without reading a body: at most one per conversation and per recurring
// notice, and none for a mail the owner dismissed.

#include "MailKit/MailVorschlag.h"

#include <QSet>

#include <vector>

namespace tavrin::mail {

// The proposals, newest mail first. `ohne` holds the ids of dismissed mails.
std::vector<MailVorschlag> mailVorschlaege(const std::vector<MailKopf>& koepfe, const QSet<QString>& ohne);
// The same of records already in newest-first order (`newestFirst`).
std::vector<MailVorschlag> mailVorschlaege(const std::vector<const MailKopf*>& newest, const QSet<QString>& ohne);

} // namespace tavrin::mail
