#pragma once

// The rule-based sort of the Inbox ("mail:sort"): the dry run of every account, by category, with
// the reason for each mail; the user unticks what stays and sorts the rest in one run of at most
// 100 mails after a question, since the run changes the mailbox at Google; the run is undone
// from its result after another question. The plan, the ticks and the result live in the mail
// slice, so they outlast the page.

#include "MailKit/Art.h"
#include "MailKit/MailPlanZeile.h"

#include <QWidget>

#include <vector>

namespace tavrin {

class DetailPage;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailSortPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailSortPage)

public:
    MailSortPage(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

private:
    void refresh();
    QString shownKey() const;
    QWidget* content();
    bool undone() const;
    QWidget* undoPart();
    QWidget* confirmBar();
    QWidget* category(mail::Art art, const std::vector<mail::MailPlanZeile>& rows);
    QWidget* staysSection();
    void confirm();
    void confirmUndo();

    WibbeltStore& m_store;
    MailStore& m_mail;
    bool m_showStays = false;
    DetailPage* m_frame = nullptr;
    PartSlot* m_content = nullptr;
};

} // namespace tavrin
