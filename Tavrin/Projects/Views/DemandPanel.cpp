#include "Tavrin/Projects/Views/DemandPanel.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/DemandLook.h"
#include "Tavrin/Projects/Views/AnalysisCallToAction.h"
#include "Tavrin/Projects/Views/BoxWidget.h"
#include "Tavrin/Projects/Views/MaterialCard.h"
#include "Tavrin/Projects/Views/ReportTintColor.h"

#include <QBoxLayout>
#include <QFrame>
#include <QToolButton>

namespace tavrin {

namespace {

KitLabel* styled(const QString& text, TextStyle style, KitLabel::Tone tone = KitLabel::Tone::primary)
{
    auto* label = new KitLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->style(style).tone(tone).wrapping();
    return label;
}

// A symbol beside a small label over a text.
QWidget* infoRow(const QString& symbol, const QColor& color, const QString& label, const QString& text)
{
    const BoxWidget row = BoxWidget::row(8);
    auto* icon = new SymbolIcon(symbol, 15);
    icon->setColor(color);
    row.layout->addWidget(icon, 0, Qt::AlignTop);
    const BoxWidget texts = BoxWidget::column(1);
    texts.layout->addWidget(styled(label, TextStyle::caption, KitLabel::Tone::secondary));
    texts.layout->addWidget(styled(text, TextStyle::callout));
    row.layout->addWidget(texts.widget, 1);
    return row.widget;
}

QWidget* headlineRow(const DemandVerdict& verdict, const QColor& tint)
{
    const DemandLook::Style style = DemandLook::style(verdict.verdict);
    const BoxWidget row = BoxWidget::row(6);
    auto* icon = new SymbolIcon(style.symbol, 17);
    icon->setColor(tint);
    row.layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto* headline = styled(style.headline, TextStyle::headline);
    headline->setObjectName(QStringLiteral("demandHeadline"));
    headline->color(tint);
    row.layout->addWidget(headline, 1, Qt::AlignVCenter);
    auto* score = new KitLabel(DemandLook::scoreText(verdict.demandScore));
    score->setObjectName(QStringLiteral("demandScore"));
    score->style(TextStyle::title3, QFont::Bold).color(tint);
    row.layout->addWidget(score, 0, Qt::AlignVCenter);
    return row.widget;
}

QWidget* audienceRow(const QString& audience)
{
    const BoxWidget row = BoxWidget::row(6);
    auto* icon = new SymbolIcon(QStringLiteral("person.2"), 12);
    icon->setTone(KitLabel::Tone::secondary);
    row.layout->addWidget(icon, 0, Qt::AlignVCenter);
    row.layout->addWidget(styled(audience, TextStyle::subheadline), 1, Qt::AlignVCenter);
    return row.widget;
}

QWidget* voicesBlock(const std::vector<DemandVoice>& voices)
{
    const BoxWidget column = BoxWidget::column(10);
    for (const DemandVoice& voice : voices) {
        const BoxWidget row = BoxWidget::row(10);
        auto* icon = new KitLabel(DemandLook::voiceIcon(voice.role));
        icon->style(TextStyle::title3);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        icon->setFixedWidth(26);
        row.layout->addWidget(icon, 0, Qt::AlignTop);
        const BoxWidget texts = BoxWidget::column(1);
        auto* role = styled(voice.role, TextStyle::caption, KitLabel::Tone::secondary);
        role->style(TextStyle::caption, QFont::DemiBold);
        texts.layout->addWidget(role);
        texts.layout->addWidget(styled(voice.take, TextStyle::callout));
        row.layout->addWidget(texts.widget, 1);
        column.layout->addWidget(row.widget);
    }
    return column.widget;
}

bool present(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

DemandPanel::DemandPanel(std::optional<DemandVerdict> verdict, bool running, QWidget* parent)
    : QWidget(parent), m_verdict(std::move(verdict)), m_running(running)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fill();
    ScaleFollower::follow(this,
                          [this] {
                              if (m_reassess)
                                  m_reassess->setFont(bfont(this, TextStyle::caption));
                          },
                          {QEvent::Show});
}

void DemandPanel::setVerdict(std::optional<DemandVerdict> verdict)
{
    if (verdict == m_verdict)
        return;
    m_verdict = std::move(verdict);
    fill();
}

void DemandPanel::setRunning(bool running)
{
    m_running = running;
    if (m_cta)
        m_cta->setRunning(running);
    if (m_reassess) {
        m_reassess->setEnabled(!running);
        m_reassess->setVisible(!running);
        m_spinner->setVisible(running);
    }
}

void DemandPanel::fill()
{
    WidgetSwap::retire(m_content);
    m_cta = nullptr;
    m_reassess = nullptr;
    m_spinner = nullptr;
    if (m_verdict) {
        m_content = verdictCard(*m_verdict);
    } else {
        m_cta = new AnalysisCallToAction(DemandLook::demandCallToAction(), m_running);
        connect(m_cta, &AnalysisCallToAction::runRequested, this, &DemandPanel::runRequested);
        m_content = m_cta;
    }
    layout()->addWidget(m_content);
    setRunning(m_running);
}

QWidget* DemandPanel::verdictCard(const DemandVerdict& verdict)
{
    const QColor tint = tintColor(DemandLook::style(verdict.verdict).tint, palette());
    auto* card = new MaterialCard({20, tint, 0.07, 0.30, 1}, 16, 14);
    QVBoxLayout* column = card->column();
    column->addWidget(headlineRow(verdict, tint));
    if (present(verdict.upside))
        column->addWidget(infoRow(QStringLiteral("star.fill"), tintColor(ReportTint::yellow, palette()),
                                  QStringLiteral("What’s strong"), *verdict.upside));
    if (present(verdict.whyNow))
        column->addWidget(
            infoRow(QStringLiteral("clock.fill"), Color::systemBlue(), QStringLiteral("Why now"), *verdict.whyNow));
    column->addWidget(audienceRow(verdict.audience));
    if (verdict.voices && !verdict.voices->empty())
        column->addWidget(voicesBlock(*verdict.voices));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(Color::css(Color::quaternary(palette()))));
    column->addWidget(divider);
    column->addWidget(infoRow(QStringLiteral("exclamationmark.triangle.fill"), Color::systemOrange(),
                              QStringLiteral("Riskiest assumption"), verdict.riskiestAssumption));
    column->addWidget(infoRow(QStringLiteral("checkmark.seal.fill"), Color::systemGreen(),
                              QStringLiteral("Cheapest test"), verdict.cheapestProofStep));
    column->addWidget(footer());
    return card;
}

QWidget* DemandPanel::footer()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(styled(QString::fromUtf16(DemandLook::footnote), TextStyle::caption2, KitLabel::Tone::tertiary), 1);
    m_reassess = new QToolButton;
    m_reassess->setAutoRaise(true);
    m_reassess->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_reassess->setText(QStringLiteral("Reassess"));
    m_reassess->setFont(bfont(this, TextStyle::caption));
    m_reassess->setIcon(QIcon(Icons::pixmap(QStringLiteral("arrow.clockwise"), 12, Color::secondary(palette()), 2.0)));
    Color::setTextColor(m_reassess, Color::secondary(palette()));
    connect(m_reassess, &QToolButton::clicked, this, &DemandPanel::runRequested);
    m_spinner = BusyMark::ring(12);
    row->addWidget(m_reassess);
    row->addWidget(m_spinner);
    return footer;
}

} // namespace tavrin
