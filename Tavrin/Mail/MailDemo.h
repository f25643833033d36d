#pragma once

// The fixed demo mail of a test instance that the automation bridge drives: ten Inbox headers
// over two accounts, four full texts, a sort plan of six rows and two earlier runs, all dated
// relative to the moment they are made. Names and addresses are made up at example domains.

#include "MailKit/MailKopf.h"
#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailVolltext.h"
#include "MailKit/SortLauf.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace tavrin::MailDemo {

// The headers of account `a` and account `b`, bucketed as real mail is.
std::vector<mail::MailKopf> koepfe(const QString& a, const QString& b, const QDateTime& now);
// The plan rows over those headers.
std::vector<mail::MailPlanZeile> plan(const std::vector<mail::MailKopf>& koepfe);
std::vector<mail::SortLauf> runs(const QString& a, const QString& b, const QDateTime& now);
// The full texts under account `a`, addressed to `address`, by mail id; each Date header is
// written as a mail carries it, at the time of its header among `koepfe`.
QHash<QString, mail::MailVolltext> texts(const std::vector<mail::MailKopf>& koepfe, const QString& a,
                                         const QString& address);

} // namespace tavrin::MailDemo
