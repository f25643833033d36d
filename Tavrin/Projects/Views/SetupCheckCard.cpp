/*
 * Shows the result of a setup check and offers to run it again. The content and the running state
 * are separate: setCheck() stores a result and showCheck() writes it into the existing widgets,
 * while setRunning() swaps button and spinner without touching the text. A click merely emits
 * rerunRequested, so the owner has to start the check and call setRunning() itself.
 */
#include "Tavrin/Projects/Views/SetupCheckCard.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Dot.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/Projects/SetupCheckLook.h"
#include "Tavrin/Projects/Views/BoxWidget.h"
#include "Tavrin/Projects/Views/ReportTintColor.h"

#include <QBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace tavrin {

namespace {

void showOptionalLine(KitLabel& label, const std::optional<QString>& line)
{
    // Without a value the text and tooltip are emptied as well as hidden, so nothing of an earlier
    // check stays in the label. The tooltip repeats the line in full because the label may cut it
    // short.
    label.setText(line.value_or(QString()));
    label.setToolTip(line.value_or(QString()));
    label.setVisible(line.has_value());
}

KitLabel* oneLine(TextStyle style)
{
    auto* label = new KitLabel;
    // Plain text keeps Qt from reading markup into the line, so tags would show as typed.
    label->setTextFormat(Qt::PlainText);
    label->style(style).tone(KitLabel::Tone::secondary).maxLines(1);
    label->setMinimumWidth(1);
    // The ignored width, with a minimum of 1, lets the label shrink with the card; otherwise a
    // long line could force the card wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

SetupCheckCard::SetupCheckCard(const SetupCheck& check, bool running, QWidget* parent)
    : QWidget(parent),
      m_check(check),
      m_dot(new Dot(Color::systemRed(), 8)),
      m_heading(oneLine(TextStyle::caption)),
      m_summary(new KitLabel),
      m_blocker(oneLine(TextStyle::caption2)),
      m_fix(oneLine(TextStyle::caption2)),
      m_rerun(new QToolButton),
      m_spinner(BusyMark::ring(12))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    const BoxWidget texts = BoxWidget::column(2);
    // Sets the heading apart from the other lines made by oneLine() through its weight.
    m_heading->style(TextStyle::caption, QFont::DemiBold);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->style(TextStyle::caption).maxLines(2);
    m_summary->setMinimumWidth(1);
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts.layout->addWidget(m_heading);
    texts.layout->addWidget(m_summary);
    texts.layout->addWidget(m_blocker);
    texts.layout->addWidget(m_fix);
    row->addWidget(texts.widget, 1);
    const QString help = QString::fromUtf16(SetupCheckLook::rerunHelp);
    m_rerun->setAutoRaise(true);
    m_rerun->setToolTip(help);
    m_rerun->setAccessibleName(help);
    m_rerun->setIcon(QIcon(Icons::pixmap(QStringLiteral("arrow.clockwise"), 14, Color::secondary(palette()), 2.0)));
    m_rerun->setIconSize(QSize(14, 14));
    row->addWidget(m_rerun, 0, Qt::AlignVCenter);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    connect(m_rerun, &QToolButton::clicked, this, &SetupCheckCard::rerunRequested);
    showCheck();
    // Called even when running is false, since it decides which of button and spinner is visible
    // from the start.
    setRunning(running);
}

void SetupCheckCard::setCheck(const SetupCheck& check)
{
    if (check == m_check)
        return;
    m_check = check;
    showCheck();
}

void SetupCheckCard::setRunning(bool running)
{
    m_running = running;
    // Disabled as well as hidden, so a click() from code during a run emits nothing either.
    m_rerun->setEnabled(!running);
    m_rerun->setVisible(!running);
    // Hidden widgets take no room in the row, so the spinner and the button take turns at its
    // right end.
    m_spinner->setVisible(running);
}

void SetupCheckCard::showCheck()
{
    const SetupCheckLook::Status status = SetupCheckLook::status(m_check.status);
    m_dot->setColor(tintColor(status.tint, palette()));
    m_heading->setText(SetupCheckLook::heading(m_check));
    m_summary->setText(m_check.summary);
    m_summary->setToolTip(m_check.summary);
    showOptionalLine(*m_blocker, SetupCheckLook::blockerLine(m_check));
    showOptionalLine(*m_fix, SetupCheckLook::fixLine(m_check));
    setAccessibleName(SetupCheckLook::accessibleName(m_check));
}

void SetupCheckCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painted before the children, which Qt draws on top of their parent.
    Shapes::rounded(painter, QRectF(rect()), 12, Color::withOpacity(Color::quaternary(palette()), 0.5));
}

} // namespace tavrin
