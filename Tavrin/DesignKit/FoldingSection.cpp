/*
 * Keeps a header and a content widget in step with one open flag. The flag starts from the stored
 * value or the default, and toggle() is what changes it afterwards, writing it back under the key.
 * Every setter that alters what is shown ends in showState(), which derives texts, chevron angle,
 * accessible name and content visibility from the members. The animation only plays over that
 * finished state.
 */
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/MainSection.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QBoxLayout>
#include <QVariantAnimation>

namespace tavrin {

// Members initialise in the order the class declares them: m_headerContent has to precede
// m_header, which is built around it.
FoldingSection::FoldingSection(const QString& title, std::optional<int> count, const QString& key, bool openByDefault,
                               QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_count(count),
      m_key(key),
      m_open(storedOpen(key, openByDefault)),
      m_headerContent(new QWidget),
      m_header(new HoverButton(m_headerContent, 0)),
      m_chevron(new SymbolIcon(QStringLiteral("chevron.right"), 9, false)),
      m_text(new KitLabel),
      m_summaryText(new KitLabel),
      m_layout(new QVBoxLayout(this))
{
    m_chevron->setTone(KitLabel::Tone::tertiary);
    MainSection::styleHeading(*m_text);
    auto* row = new QHBoxLayout(m_headerContent);
    row->setContentsMargins(MainSection::padding());
    row->setSpacing(5);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    m_summaryText->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    row->addWidget(m_summaryText, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    connect(m_header, &HoverButton::clicked, this, &FoldingSection::toggle);
    liveReachArea::shows(m_header);
    showState();
}

QString FoldingSection::headerText(const QString& title, std::optional<int> count)
{
    if (!count)
        return title;
    return title + QStringLiteral(" · ") + QString::number(*count);
}

bool FoldingSection::storedOpen(const QString& key, bool openByDefault)
{
    // A stored value of another type than bool is treated like none, and the default applies.
    const QJsonValue stored = ViewState::value(key);
    return stored.isBool() ? stored.toBool() : openByDefault;
}

QString FoldingSection::headerText() const
{
    return headerText(m_title, m_count);
}

void FoldingSection::setContent(QWidget* content)
{
    // The earlier content is retired before the pointer is overwritten. Null is accepted and
    // leaves the section with its header alone.
    WidgetSwap::retire(m_content);
    m_content = content;
    if (content)
        m_layout->addWidget(content);
    // Hides content that arrives while the section is closed.
    showState();
}

void FoldingSection::setCount(std::optional<int> count)
{
    m_count = count;
    showState();
}

void FoldingSection::setSummary(const QString& summary)
{
    m_summary = summary;
    showState();
}

bool FoldingSection::summaryShown() const
{
    return !m_open && !m_summary.isEmpty();
}

void FoldingSection::usePageLook()
{
    m_text->points(15, QFont::Bold).tone(KitLabel::Tone::primary);
    m_headerContent->layout()->setContentsMargins(0, 2, 0, 2);
    // The cast holds because the constructor gave m_headerContent a QHBoxLayout.
    static_cast<QBoxLayout*>(m_headerContent->layout())->setSpacing(8);
    m_layout->setSpacing(8);
}

// The order matters: the state is stored and shown before the animation starts, and the signal
// goes out last, so a listener already finds isOpen(), the store and the content's visibility
// agreeing.
void FoldingSection::toggle()
{
    m_open = !m_open;
    ViewState::store(m_key, m_open);
    showState();
    turnChevron();
    Q_EMIT openChanged(m_open);
}

void FoldingSection::turnChevron()
{
    // The chevron turns in a short ease-out; showState() has already set where it ends.
    auto* turn = new QVariantAnimation(this);
    turn->setDuration(150);
    turn->setEasingCurve(QEasingCurve::OutCubic);
    // m_open is already the new state, so opening runs from 0 to 90 degrees and closing from 90 to
    // 0.
    turn->setStartValue(m_open ? 0.0 : 90.0);
    turn->setEndValue(m_open ? 90.0 : 0.0);
    // The chevron is the connection's context object, so the lambda is not called once the chevron
    // is gone.
    connect(turn, &QVariantAnimation::valueChanged, m_chevron,
            [chevron = m_chevron](const QVariant& angle) { chevron->setRotation(angle.toDouble()); });
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

void FoldingSection::showState()
{
    m_text->setText(headerText());
    m_chevron->setRotation(m_open ? 90 : 0);
    m_summaryText->setText(m_summary);
    m_summaryText->setVisible(summaryShown());
    QString accessible = m_title + QStringLiteral(", ")
        + (m_open ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    // Spoken in either state, although the label shows it only when closed: "Tasks, collapsed, 3
    // open".
    if (!m_summary.isEmpty())
        accessible += QStringLiteral(", ") + m_summary;
    m_header->setAccessibleName(accessible);
    if (m_content)
        m_content->setVisible(m_open);
}

} // namespace tavrin
