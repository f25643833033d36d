#pragma once

// The page that checks what a mail with the rest of its conversation claims
// ("mail:verify:<konto>:<uid>"): first against the notes vault, then, on request, on the web.
// Each step starts only on the user's press, after the page has named the receiver and shown
// what goes. Nothing is written here; "Save to Merkwarte…" hands the result to the note form.

#include "MailKit/MailVolltext.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/Mail/MailCheck.h"
#include "Tavrin/Mail/MailWebFinding.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace tavrin {

class DetailPage;
class MailStore;
class WibbeltStore;

class MailVerifyPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailVerifyPage)

public:
    MailVerifyPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    // The account's AI switch, read afresh each time.
    bool allowed() const;
    const std::optional<MailCheck>& check() const { return m_check; }
    const QList<MailWebFinding>& web() const { return m_web; }

Q_SIGNALS:
    // A step ended, with a result or a problem.
    void stepEnded();

private:
    void refresh();
    QWidget* review(const mail::MailVolltext& text);
    QWidget* result(const MailCheck& check);
    QWidget* line(const MailClaimCheck& check);
    QWidget* webBlock(const MailCheck& check);
    QWidget* finding(const MailWebFinding& finding);
    QCoro::Task<> load();
    QCoro::Task<> run(mail::MailVolltext text);
    QCoro::Task<> runWeb(QList<MailClaim> claims);
    void handOver();
    QString key() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    qint64 m_uid;
    std::optional<mail::MailVolltext> m_text;
    std::optional<QString> m_problem;
    bool m_working = false;
    std::optional<QString> m_runProblem;
    std::optional<MailCheck> m_check;
    bool m_searching = false;
    std::optional<QString> m_webProblem;
    QList<MailWebFinding> m_web;
    DetailPage* m_page = nullptr;
    PartSlot* m_content = nullptr;
    // Inside parts that are replaced as the page moves on.
    QPointer<PartSlot> m_webSlot;
    QPointer<QPushButton> m_verify;
    QPointer<KitLabel> m_runLine;
    QPointer<QPushButton> m_search;
    QPointer<KitLabel> m_webLine;
};

} // namespace tavrin
