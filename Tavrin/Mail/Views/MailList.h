#pragma once

// The mail list column: the Gmail search field, offered while mail is on with an account, and
// the line of the last action above the mail rows. Opening it loads the header cache and reads
// the accounts again when the headers are old; F5 reads them again at once.

#include <QWidget>

class QLineEdit;

namespace tavrin {

class MailStore;
class WibbeltStore;
struct MailSettings;

class MailList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailList)

public:
    explicit MailList(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSearch(const MailSettings& settings);

    MailStore& m_mail;
    QLineEdit* m_query = nullptr;
};

} // namespace tavrin
