#pragma once

// The page that has the AI draft one reply ("mail:ai:<konto>:<uid>"): it names the receiver and
// shows the exact text that would go, and makes its one call only when the user presses the
// button. The answer goes to the reply's compose page, never anywhere else.

#include "MailKit/MailVolltext.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace tavrin {

class MailStore;
class PartSlot;
class WibbeltStore;

class MailAIPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailAIPage)

public:
    MailAIPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    bool allowed() const;

Q_SIGNALS:
    void sendEnded();

private:
    void refresh();
    QWidget* review(const mail::MailVolltext& text);
    QCoro::Task<> load();
    QCoro::Task<> send(QString prompt);
    QString key() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    qint64 m_uid;
    std::optional<mail::MailVolltext> m_text;
    std::optional<QString> m_problem;
    bool m_sending = false;
    PartSlot* m_content = nullptr;
    QPointer<QPushButton> m_send;
};

} // namespace tavrin
