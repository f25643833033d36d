#pragma once

// The loaded mails of one sender ("mail:from:<address>"), newest first, each opened from its
// line; it reads nothing from the server and follows every refresh of the headers.

#include <QString>
#include <QWidget>

namespace tavrin {

class DetailPage;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailSenderPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailSenderPage)

public:
    MailSenderPage(WibbeltStore& store, MailStore& mail, QString address, QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_address;
    DetailPage* m_page = nullptr;
    PartSlot* m_content = nullptr;
};

} // namespace tavrin
