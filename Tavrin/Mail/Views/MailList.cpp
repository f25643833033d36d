#include "Tavrin/Mail/Views/MailList.h"

#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailActionLine.h"
#include "Tavrin/Mail/Views/MailRows.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int searchInset = 10; // a row's side padding

} // namespace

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
    // Indented as far as the rows' texts, so that it lines up with them and the list's title.
    auto* search = new QHBoxLayout;
    search->setContentsMargins(searchInset, 0, searchInset, 0);
    search->addWidget(m_query);
    layout->addLayout(search);
    layout->addWidget(new MailActionLine(mail, this));
    layout->addWidget(new MailRows(store, mail, this), 1);
    showSearch(mail.settings());
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            showSearch(m_mail.settings());
    });
    // F5 reads the accounts again, as "Try Again" after a failed read does.
    auto* reread = new QShortcut(QKeySequence::Refresh, this);
    connect(reread, &QShortcut::activated, this, [this] { QCoro::Task<> reading = m_mail.refresh(); });
    connect(m_query, &QLineEdit::returnPressed, this,
            [this] { QCoro::Task<> searching = m_mail.search(m_query->text()); });
    connect(m_query, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() && m_mail.state().hits)
            m_mail.clearSearch();
    });
}

// Without mail on and an account there is nothing to search: the rows lead to the settings.
void MailList::showSearch(const MailSettings& settings)
{
    m_query->setVisible(settings.enabled && !settings.accounts.empty());
}

void MailList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QCoro::Task<> opening = m_mail.openList();
}

} // namespace tavrin
