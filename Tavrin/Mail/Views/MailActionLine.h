#pragma once

// The line under the mail list's search field: the red text of the last failed Done or Delete,
// and the last action ("Done: " and its subject) with "Undo", or a turning ring while its undo
// runs. Follows the slice's actions; each part is hidden while there is nothing to say.

#include <QWidget>

class QPushButton;

namespace tavrin {

class BusyMark;
class KitLabel;
class MailStore;

class MailActionLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailActionLine)

public:
    explicit MailActionLine(MailStore& mail, QWidget* parent = nullptr);

    void refresh();

private:
    MailStore& m_mail;
    KitLabel* m_problem = nullptr;
    QWidget* m_last = nullptr;
    KitLabel* m_text = nullptr;
    QPushButton* m_undo = nullptr;
    BusyMark* m_undoing = nullptr;
};

} // namespace tavrin
