#pragma once

// The page that turns a mail with the rest of its conversation into a task callout
// ("mail:callout:<konto>:<uid>"): the user confirms its project, title and text, then it is
// stored in the local callout database with the source "mail", which marks its words as the
// sender's wherever they reach a coding session. Once sent, the page offers the callout that
// holds the text; sending the same text again leads to the callout kept from the first time.

#include "MailKit/MailVolltext.h"

#include <QCoro/QCoroTask>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace tavrin {

class DetailPage;
class KitLabel;
class MailStore;
class MailProjectChoice;
class WibbeltStore;

class MailCalloutPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailCalloutPage)

public:
    // How much of the mail's text the form offers at first.
    static constexpr qsizetype offeredLength = 2000;

    MailCalloutPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    // The text the form starts with: the joined conversation whole, a single mail behind a
    // "From" line, cut to offeredLength; the subject alone when the mail may hold login data.
    static QString offeredText(const mail::MailVolltext& joined);

    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* textField() const { return m_said; }
    QPushButton* sendButton() const { return m_send; }
    const std::optional<QString>& project() const;
    const std::optional<QUuid>& made() const { return m_made; }

Q_SIGNALS:
    // The send ended, stored or not.
    void sendEnded();

private:
    QWidget* form();
    QCoro::Task<> load();
    QCoro::Task<> send();
    void refresh();
    void showSent();
    QString mailRoute() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    qint64 m_uid;
    bool m_saving = false;
    std::optional<QUuid> m_made;
    DetailPage* m_page = nullptr;
    QStackedLayout* m_stack = nullptr;
    KitLabel* m_waiting = nullptr;
    MailProjectChoice* m_choice = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_said = nullptr;
    KitLabel* m_formProblem = nullptr;
    QPushButton* m_send = nullptr;
    KitLabel* m_sentText = nullptr;
};

} // namespace tavrin
