/*
 * Lists the loaded mails of one address as lines that open a mail through the store's main
 * selection. It keeps no list as a member: each headersChanged makes refresh() filter the loaded
 * headers again, set the count in the page head and hand the slot a key with a builder.
 */
#include "Tavrin/Mail/Views/MailSenderPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>

namespace tavrin {

MailSenderPage::MailSenderPage(WibbeltStore& store, MailStore& mail, QString address, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_address(std::move(address))
{
    // Reads m_address, not the parameter, which the initializer list has moved from. The count of
    // 0 stands until refresh() below sets the real one.
    const mailForm::Frame frame = mailForm::frame(*this, store, QStringLiteral("Last %1 days").arg(MailStore::readDays),
                                                  m_address, MailListText::senderMeta(0), [] {});
    m_page = frame.page;
    m_content = frame.content;
    connect(&mail, &MailStore::headersChanged, this, &MailSenderPage::refresh);
    refresh();
}

void MailSenderPage::refresh()
{
    const std::vector<mail::MailKopf> mails = MailListText::fromSender(m_mail.state().koepfe, m_address);
    m_page->setMeta(MailListText::senderMeta(mails.size()));
    QStringList ids;
    // With the subject in the key, a header with the same id but another subject gives a new key.
    for (const mail::MailKopf& kopf : mails)
        ids << kopf.id() + kopf.betreff;
    // The builder holds its own copy of the mails, so it does not depend on this function's local
    // list.
    m_content->put(ids.join(u'|'), [this, mails] {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const mail::MailKopf& kopf : mails) {
            const QString route = QStringLiteral("mail:read:") + kopf.id();
            column->addWidget(new PageLine({kopf.betreff.isEmpty() ? QStringLiteral("(no subject)") : kopf.betreff,
                                            MailListText::mailDay(kopf.datum), false, QStringLiteral("Open"),
                                            [this, route] { m_store.setMainSelection(route); }, false}));
        }
        column->addStretch();
        return holder;
    });
}

} // namespace tavrin
