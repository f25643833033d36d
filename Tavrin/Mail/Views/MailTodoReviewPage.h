#pragma once

// The page that lets the AI look at the proposed to-do mails ("mail:todos"): it reads up to 15
// open proposals and checks them against the local repositories without any AI, shows per mail
// whether it may go, and only the send button hands the ticked ones, at most ten, to the AI in
// one run. The answers show beside the proposals in the mail list, not here.

#include "Tavrin/Mail/MailReviewRow.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class DetailPage;
class KitLabel;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailTodoReviewPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailTodoReviewPage)

public:
    MailTodoReviewPage(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

    const std::vector<MailReviewRow>& rows() const { return m_rows; }
    bool done() const { return m_done; }

Q_SIGNALS:
    // The mails were read, or a run ended.
    void stepEnded();

private:
    void refresh();
    QWidget* content();
    QWidget* rowView(const MailReviewRow& row);
    void updateButtons();
    QCoro::Task<> load();
    QCoro::Task<> send();
    QString rowsKey() const;

    WibbeltStore& m_store;
    MailStore& m_mail;
    std::vector<MailReviewRow> m_rows;
    QSet<QString> m_unticked;
    bool m_read = false;
    bool m_working = false;
    std::optional<QString> m_problem;
    bool m_done = false;
    DetailPage* m_page = nullptr;
    PartSlot* m_content = nullptr;
    QPointer<PartSlot> m_rowsSlot;
    QPointer<KitLabel> m_summary;
    QPointer<KitLabel> m_problemLine;
    QPointer<QPushButton> m_send;
};

} // namespace tavrin
