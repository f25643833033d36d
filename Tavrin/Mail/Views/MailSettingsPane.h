#pragma once

// The Mail section of the settings: the mail switch, each account with its three switches and
// Remove…, and the form that adds a Gmail account once the store has tested its login. It
// writes nothing itself: every change is an operation of the mail slice. The typed app
// password goes to the slice once and the field is emptied after a successful add.

#include "Tavrin/Store/StoreAspect.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class MailStore;
class WibbeltStore;
struct MailSettings;
struct SettingsSection;

class MailSettingsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailSettingsPane)

public:
    MailSettingsPane(WibbeltStore& store, MailStore& mail, const SettingsSection& section, QWidget* parent = nullptr);

    // The section as the settings list shows it.
    static SettingsSection section();

private:
    void storeChanged(StoreAspects aspects);
    void showAccounts();
    QWidget* accountBlock(const QString& konto);
    QWidget* addForm();
    void updateAddButton();
    QCoro::Task<> add();
    void askRemove(const QString& konto, const QString& address);

    WibbeltStore& m_store;
    MailStore& m_mail;
    QCheckBox* m_enabled = nullptr;
    QVBoxLayout* m_accounts = nullptr;
    QWidget* m_form = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    KitLabel* m_problem = nullptr;
    QPushButton* m_addButton = nullptr;
    bool m_adding = false;
    QString m_shownAccounts; // what the account blocks were built for
};

} // namespace tavrin
