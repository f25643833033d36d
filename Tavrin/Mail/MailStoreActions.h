#pragma once

// The actions part of the mail slice: done and trash on the server, the action log, and
// putting mails back. Owned by the slice (MailStore), which hands it its section of the state,
// the rest of the state to read, its accounts and what an action changes of the rest.

#include "MailKit/MailActionEntry.h"
#include "MailKit/MailAktion.h"
#include "MailKit/MailFadenKopf.h"
#include "MailKit/MailKopf.h"
#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailActionEffects.h"
#include "Tavrin/Mail/MailState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace tavrin {

class MailStoreActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailStoreActions)

public:
    // The most entries of the action log shown.
    static constexpr qsizetype maxActions = 50;

    // `shown`: the slice's state, of which this changes only `actions`, its own section.
    MailStoreActions(MailActionState& actions, const MailState& shown, const MailAccountCalls& calls,
                     MailActionEffects effects)
        : m_actions(actions), m_shown(shown), m_calls(calls), m_effects(std::move(effects))
    {
    }

    // Done or trash on mails of one account; true when it was carried out. The mails leave the
    // list and the hits, and can be put back with undoActions(lastAction.entries).
    QCoro::Task<bool> act(mail::MailAktion aktion, QString konto, QList<qint64> uids, QString title);
    // Takes logged actions back, each on its own account; entries already taken back are skipped.
    QCoro::Task<> undoActions(QList<mail::MailActionEntry> entries);
    QCoro::Task<> loadActions();
    // The mails of a conversation an action changes: all for trash; for done those still in the
    // Inbox or unread.
    static QList<qint64> touched(mail::MailAktion aktion, const QList<mail::MailFadenKopf>& heads);

Q_SIGNALS:
    // Whether an action runs, its problem, the last action and the logged actions.
    void actionsChanged();

private:
    QCoro::Task<> undoOnServer(QList<mail::MailActionEntry> entries);
    void putBack(const QList<mail::MailActionEntry>& entries);

    MailActionState& m_actions;
    const MailState& m_shown;
    const MailAccountCalls& m_calls;
    MailActionEffects m_effects;
    QHash<QString, mail::MailKopf> m_removed; // headers an action took out, by log entry id
    quint64 m_logReadings = 0; // the action log's readings begun; only the last one's entries show
};

} // namespace tavrin
