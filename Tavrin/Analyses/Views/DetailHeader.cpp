/*
 * Stacks three labels and keeps their fonts at the interface scale. The labels themselves hold the
 * state: set() writes them and the getters read them back, with the third label's visibility
 * standing for whether there is a meta line.
 */
#include "Tavrin/Analyses/Views/DetailHeader.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Lets the text be marked and copied with the mouse, and wraps it so that a long title or path
// does not force the page wider.
QLabel* selectable(QLabel* label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

DetailHeader::DetailHeader(QWidget* parent)
    : QWidget(parent),
      m_when(new QLabel(this)),
      m_title(selectable(new QLabel(this))),
      m_meta(selectable(new QLabel(this)))
{
    m_when->setObjectName(QStringLiteral("when"));
    m_title->setObjectName(QStringLiteral("title"));
    m_meta->setObjectName(QStringLiteral("meta"));
    m_when->setForegroundRole(QPalette::PlaceholderText);
    m_meta->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_when);
    layout->addWidget(m_title);
    layout->addWidget(m_meta);
    m_fonts.add(m_when, 11);
    m_fonts.add(m_title, 28, QFont::Bold);
    m_fonts.add(m_meta, 12);
    m_fonts.apply(this);
    ScaleFollower::follow(this, [this] { m_fonts.apply(this); });
}

void DetailHeader::set(const QString& when, const QString& title, const std::optional<QString>& meta)
{
    m_when->setText(when);
    m_title->setText(title);
    m_meta->setText(meta.value_or(QString()));
    m_meta->setVisible(meta.has_value());
}

QString DetailHeader::when() const
{
    return m_when->text();
}

QString DetailHeader::title() const
{
    return m_title->text();
}

std::optional<QString> DetailHeader::meta() const
{
    // Asks whether the label was hidden by set(), not whether it is on screen: isVisible() would
    // be false for every label while the page itself is hidden.
    return m_meta->isVisibleTo(this) ? std::optional<QString>(m_meta->text()) : std::nullopt;
}

} // namespace tavrin
