#pragma once

// The Phone section: the WebDAV folder the phone and this computer share, the user and the
// password. "Connect" keeps them (the password in the keychain) and starts the exchange.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tavrin {

class KitLabel;
class PhoneStore;

class PhonePane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhonePane)

public:
    explicit PhonePane(PhoneStore& phone, QWidget* parent = nullptr);

private:
    void connectAccount();
    void showState();

    PhoneStore& m_phone;
    QLineEdit* m_address;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_connect;
    KitLabel* m_state;
    KitLabel* m_notTaken; // the records of the phone that were fetched but not taken
};

} // namespace tavrin
