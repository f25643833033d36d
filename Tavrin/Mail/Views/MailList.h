#pragma once

// The mail list column: the Gmail search field and the line of the last action above the mail
// rows. Opening it loads the
// header cache and reads the accounts again when the headers are old.

#include <QWidget>

class QLineEdit;

namespace tavrin {

class MailStore;
class WibbeltStore;

class MailList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailList)

public:
    explicit MailList(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    MailStore& m_mail;
    QLineEdit* m_query = nullptr;
};

} // namespace tavrin
