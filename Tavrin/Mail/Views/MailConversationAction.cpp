/*
 * Applies one action to the conversation of a list row and then moves the selection on. run()
 * notes the selection and the neighbouring row first, reads the conversation's heads to find the
 * mails concerned, asks before a larger move to the trash, and then acts.
 */
#include "Tavrin/Mail/Views/MailConversationAction.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

QString MailConversationAction::routeOf(const QString& konto, qint64 uid)
{
    return QStringLiteral("mail:read:") + konto + QLatin1Char(':') + QString::number(uid);
}

// Konto and title are taken by value because the coroutine outlasts the caller's expression; both
// stores must live until it ends.
QCoro::Task<> MailConversationAction::run(WibbeltStore& store, MailStore& mail, QWidget& asker, mail::MailAktion aktion,
                                          QString konto, qint64 uid, QString title)
{
    const QString here = routeOf(konto, uid);
    const bool wasSelected = store.state().mainSelection == here;
    // Taken before the action changes the list.
    const std::optional<QString> next = mail.conversations().neighbour(konto, uid);
    // If the asker is gone after the read, a move that needs confirming is dropped.
    QPointer<QWidget> askOver(&asker);
    QList<qint64> uids;
    QList<mail::MailFadenKopf> heads;
    bool readHeads = true;
    try {
        QCoro::Task<QList<mail::MailFadenKopf>> reading = mail.conversations().conversationHeads(konto, uid);
        heads = co_await reading;
    } catch (const std::exception&) {
        readHeads = false; // the one mail of the row still gets the action
    }
    if (readHeads) {
        uids = MailStoreActions::touched(aktion, heads);
        // One mail goes to the trash unasked; from two on, the user has to agree.
        if (aktion == mail::MailAktion::Papierkorb && uids.size() >= 2) {
            // A whole conversation, also what the user sent in it, goes only when confirmed.
            if (!askOver)
                co_return;
            Confirmation::Question question{MailListText::trashQuestion(heads), MailListText::trashDetails(heads),
                                            QStringLiteral("Move to Trash")};
            question.destructive = true;
            QCoro::Task<Confirmation::Choice> asking = Confirmation::answer(*askOver, question);
            if (co_await asking != Confirmation::Choice::confirmed)
                co_return;
        }
    }
    // Empty after a failed read or when no mail was picked: uid 42 then gives {42}.
    if (uids.isEmpty())
        uids = {uid};
    QCoro::Task<bool> acting = mail.actions().act(aktion, konto, uids, title);
    const bool ok = co_await acting;
    // Compared again because the user may have opened something else during the waits.
    if (ok && wasSelected && store.state().mainSelection == here)
        store.setMainSelection(next);
}

} // namespace tavrin
