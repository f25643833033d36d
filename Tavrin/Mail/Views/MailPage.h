#pragma once

// The page of one mail ("mail:read:<konto>:<uid>"): its conversation, oldest first, read from
// the account when the page is made, with Done and Delete on the whole conversation. After an
// action the page moves on to the next mail of the list.

#include "MailKit/MailAktion.h"
#include "MailKit/MailFadenEintrag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QPushButton;

namespace tavrin {

class DetailPage;
class KitLabel;
class MailStore;
class WibbeltStore;

class MailPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailPage)

public:
    MailPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    // The conversation as one text: each mail's sender, date and text, oldest first.
    static QString conversationText(const QList<mail::MailFadenEintrag>& entries);

private:
    QCoro::Task<> load();
    QCoro::Task<> act(mail::MailAktion aktion);

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    QString m_title;
    qint64 m_uid;
    QList<mail::MailFadenKopf> m_heads;
    DetailPage* m_page = nullptr;
    KitLabel* m_text = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace tavrin
