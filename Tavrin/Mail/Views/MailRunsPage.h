#pragma once

// The log of earlier sort runs and of done and delete clicks ("mail:runs"), each of which can
// be taken back: a run after a question, since it changes the mailbox at Google; a click at
// once. Everything shown comes from the logs on this Mac.

#include "MailKit/MailActionEntry.h"
#include "MailKit/SortLauf.h"

#include <QList>
#include <QWidget>

namespace tavrin {

class DetailPage;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailRunsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailRunsPage)

public:
    MailRunsPage(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

private:
    void refresh();
    QString shownKey() const;
    QWidget* content();
    QWidget* runRow(const mail::SortLauf& run);
    QWidget* clickRow(const QList<mail::MailActionEntry>& click);
    void confirm(const mail::SortLauf& run);

    WibbeltStore& m_store;
    MailStore& m_mail;
    PartSlot* m_content = nullptr;
};

} // namespace tavrin
