#include "Tavrin/Mail/Views/MailList.h"

#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailActionLine.h"
#include "Tavrin/Mail/Views/MailRows.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrin {

MailList::MailList(WibbeltStore& store, MailStore& mail, QWidget* parent) : QWidget(parent), m_mail(mail)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("mailSearch"));
    m_query->setPlaceholderText(QStringLiteral("Gmail search, e.g. from:anna has:attachment"));
    m_query->setClearButtonEnabled(true);
    layout->addWidget(m_query);
    layout->addWidget(new MailActionLine(mail, this));
    layout->addWidget(new MailRows(store, mail, this), 1);
    connect(m_query, &QLineEdit::returnPressed, this,
            [this] { QCoro::Task<> searching = m_mail.search(m_query->text()); });
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() && m_mail.state().hits)
            m_mail.clearSearch();
    });
}

void MailList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QCoro::Task<> opening = m_mail.openList();
}

} // namespace tavrin
