/*
 * Stacks a clickable header line over a content widget and shows or hides that widget without
 * building it again. Each change of state goes through toggle, which flips the flag, brings
 * chevron, content and accessible name into line and only then emits openChanged, so that a
 * listener finds the view already changed.
 */
#include "Tavrin/Mail/Views/MailFoldView.h"

#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

MailFoldView::MailFoldView(const MailFold& fold, QWidget* content, QWidget* parent)
    : QWidget(parent), m_uid(fold.uid), m_open(fold.open), m_label(fold.label), m_content(content)
{
    auto* headerContent = new QWidget;
    auto* row = new QHBoxLayout(headerContent);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    m_chevron = new SymbolIcon(QStringLiteral("chevron.right"), 9, false);
    m_chevron->setTone(KitLabel::Tone::tertiary);
    auto* label = new KitLabel(fold.label);
    label->points(13, fold.unread ? QFont::DemiBold : QFont::Normal).maxLines(1);
    // The label carries a sender's name, so any markup in it has to stand as typed.
    label->setTextFormat(Qt::PlainText);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    row->addWidget(label, 1, Qt::AlignVCenter);
    m_header = new HoverButton(headerContent, 0);
    m_header->setObjectName(QStringLiteral("mailFold.") + QString::number(fold.uid));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_header);
    column->addWidget(m_content);
    connect(m_header, &HoverButton::clicked, this, &MailFoldView::toggle);
    // Applies the starting state without emitting openChanged, which is kept for toggles.
    showState();
}

void MailFoldView::toggle()
{
    m_open = !m_open;
    showState();
    Q_EMIT openChanged(m_open);
}

void MailFoldView::showState()
{
    m_chevron->setRotation(m_open ? 90 : 0);
    m_content->setVisible(m_open);
    m_header->setAccessibleName(m_label + (m_open ? QStringLiteral(", expanded") : QStringLiteral(", collapsed")));
}

} // namespace tavrin
