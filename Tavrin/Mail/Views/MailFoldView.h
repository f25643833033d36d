#pragma once

// One mail of a conversation on its page: a header line (a turning chevron, the sender and the
// date, semibold while unread) that opens and closes the mail below it. The open state belongs
// to the page, which keeps it while the page lives; nothing is stored.

#include "Tavrin/Mail/MailFold.h"

#include <QWidget>

namespace tavrin {

class HoverButton;
class KitLabel;
class SymbolIcon;

class MailFoldView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailFoldView)
public:
    // The fold takes `content` and shows it while open.
    MailFoldView(const MailFold& fold, QWidget* content, QWidget* parent = nullptr);

    qint64 uid() const { return m_uid; }
    bool isOpen() const { return m_open; }
    QWidget* content() const { return m_content; }
    // Opens or closes it, as the header's click does.
    void toggle();

Q_SIGNALS:
    void openChanged(bool open);

private:
    void showState();

    qint64 m_uid;
    bool m_open;
    QString m_label;
    HoverButton* m_header;
    SymbolIcon* m_chevron;
    QWidget* m_content;
};

} // namespace tavrin
