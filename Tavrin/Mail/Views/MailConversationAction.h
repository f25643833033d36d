#pragma once

// Done or Delete on the whole conversation of one mail, from its list row or its page: the
// conversation's heads decide which mails the action touches (all for the Trash, for done those
// still in the Inbox or unread; the one mail when none is left or the heads cannot be read), a
// conversation of several mails goes to the Trash only when the user confirms, and when the
// mail was open and still is, the selection moves on to the neighbouring mail of the list.

#include "MailKit/MailAktion.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace tavrin {

class MailStore;
class WibbeltStore;

class MailConversationAction final {
public:
    // Runs to its end even when `asker` (the widget the question stands over) goes meanwhile;
    // without it no question can be asked, so a conversation is then not trashed.
    static QCoro::Task<> run(WibbeltStore& store, MailStore& mail, QWidget& asker, mail::MailAktion aktion,
                             QString konto, qint64 uid, QString title);
    // The route of a mail's page: "mail:read:<konto>:<uid>".
    static QString routeOf(const QString& konto, qint64 uid);
};

} // namespace tavrin
