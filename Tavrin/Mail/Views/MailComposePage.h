#pragma once

// One plain-text mail saved into the Drafts of one account ("mail:reply:<konto>:<uid>" or
// "mail:new"); nothing is sent, the user sends the draft in Gmail. A reply takes its recipient,
// subject and threading from the mail answered and quotes nothing of it; a reply text left
// unsaved waits for the next opening of the same reply.

#include "MailKit/AntwortBasis.h"
#include "Tavrin/Mail/MailStore.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class KitLabel;
class LinkButton;
class WibbeltStore;

class MailComposePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailComposePage)

public:
    using Reply = std::pair<QString, qint64>; // konto and uid of the mail answered

    MailComposePage(WibbeltStore& store, MailStore& mail, std::optional<Reply> reply, QWidget* parent = nullptr);
    ~MailComposePage() override;

    // "https://mail.google.com/mail/u/<address>/#drafts"; none when it is no valid address.
    static std::optional<QUrl> draftsLink(const QString& address);

    QPlainTextEdit* textField() const { return m_text; }
    bool saved() const { return m_saved; }

Q_SIGNALS:
    void saveEnded();

private:
    QCoro::Task<> open();
    QCoro::Task<> save();
    void refresh();
    QString replyKey() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    QPointer<MailStore> m_keeper; // where an unsaved reply's text waits
    std::optional<Reply> m_reply;
    QString m_konto;
    std::optional<mail::AntwortBasis> m_basis;
    std::optional<QString> m_problem;
    bool m_saving = false;
    bool m_saved = false;
    QWidget* m_fromRow = nullptr;
    QComboBox* m_from = nullptr;
    KitLabel* m_fromLine = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_subject = nullptr;
    KitLabel* m_warning = nullptr;
    QPlainTextEdit* m_text = nullptr;
    KitLabel* m_problemLine = nullptr;
    QPushButton* m_save = nullptr;
    KitLabel* m_savedNote = nullptr;
    LinkButton* m_drafts = nullptr;
};

} // namespace tavrin
