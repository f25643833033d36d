/*
 * Builds the whole section as one replaceable body widget inside a lasting outer column. The
 * constructor and setStrategy() both go through build(), which calls a helper per block; the
 * helpers read m_strategy and m_accent, so these two have to be set before it runs. They also
 * leave pointers to the grid, the plan panel, the copy button and the signals label in members.
 * Those point into the current body, so a caller must fetch them again after a new strategy was
 * set.
 */
#include "Tavrin/Projects/Views/MarketingView.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SectionHeader.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The positioning block: white text on the accent, fading to 60 % towards the bottom right.
class AccentBlock final : public QWidget {
public:
    explicit AccentBlock(QColor accent) : m_accent(std::move(accent)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs between the widget's own corners and is worked out at each paint, so
        // it follows a resize.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_accent);
        gradient.setColorAt(1, Color::withOpacity(m_accent, 0.6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }

private:
    QColor m_accent;
};

// A lightly tinted rounded card.
class TintedCard final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Shapes::rounded(painter, QRectF(rect()), 12, Color::withOpacity(Color::systemGray(), 0.12), std::nullopt);
    }
};

// Returns a label without a parent; the layout it is added to takes it over. The opacity applies
// to the white itself, so 0.85 lets a little of the accent through.
KitLabel* whiteLine(const QString& text, TextStyle style, QFont::Weight weight, double opacity)
{
    auto* label = new KitLabel(text);
    label->style(style, weight).color(Color::withOpacity(Qt::white, opacity)).wrapping();
    return label;
}

} // namespace

MarketingView::MarketingView(MarketingStrategy strategy, QColor accent, QWidget* parent)
    : QWidget(parent), m_strategy(std::move(strategy)), m_accent(std::move(accent))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    build();
}

void MarketingView::setStrategy(MarketingStrategy strategy, QColor accent)
{
    // An unchanged strategy and accent keep the body, so a text selection in the launch copy and
    // the pointers handed out survive repeated calls.
    if (strategy == m_strategy && accent == m_accent)
        return;
    m_strategy = std::move(strategy);
    m_accent = std::move(accent);
    // The old body has to go before build() overwrites m_body; otherwise nothing here could reach
    // it and it would stay in the column above the new one.
    WidgetSwap::retire(m_body);
    build();
}

void MarketingView::build()
{
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);
    body->addWidget(positioning());
    body->addWidget(new SectionHeader(QStringLiteral("Channels"), QStringLiteral("prioritized")));
    body->addWidget(channelGrid());
    body->addWidget(new SectionHeader(QStringLiteral("Launch plan"), QStringLiteral("step by step")));
    body->addWidget(planPanel());
    body->addWidget(new SectionHeader(QStringLiteral("Launch copy"), QStringLiteral("ready to paste")));
    body->addWidget(copyPanel());
    // marketSignals() sets this pointer but runs only for a text that is not empty, so without the
    // reset signalsLabel() could still return a label of the retired body.
    m_signals = nullptr;
    if (m_strategy.marktsignale && !m_strategy.marktsignale->isEmpty())
        body->addWidget(marketSignals());
    m_column->addWidget(m_body);
}

QWidget* MarketingView::positioning()
{
    auto* block = new AccentBlock(m_accent);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(18, 16, 18, 16);
    lines->setSpacing(6);
    lines->addWidget(whiteLine(QStringLiteral("Positioning"), TextStyle::caption, QFont::DemiBold, 0.85));
    lines->addWidget(whiteLine(m_strategy.tagline, TextStyle::title3, QFont::Bold, 1.0));
    lines->addWidget(whiteLine(m_strategy.positionierung, TextStyle::subheadline, QFont::Normal, 0.85));
    return block;
}

QWidget* MarketingView::channelGrid()
{
    auto* grid = new QWidget;
    m_channels = new QGridLayout(grid);
    m_channels->setContentsMargins(0, 0, 0, 0);
    m_channels->setSpacing(10);
    // Equal stretch gives both columns the same share of the spare width.
    m_channels->setColumnStretch(0, 1);
    m_channels->setColumnStretch(1, 1);
    int index = 0;
    for (const MarketingChannel& channel : m_strategy.kanaele) {
        // The running index fills the grid row by row: index 3 gives row 3 / 2 = 1 and column 3 %
        // 2 = 1, the second card of the second row. An odd number of channels leaves the last
        // right-hand cell empty.
        m_channels->addWidget(channelCard(channel), index / 2, index % 2);
        ++index;
    }
    return grid;
}

QWidget* MarketingView::channelCard(const MarketingChannel& channel)
{
    auto* card = new TintedCard;
    card->setObjectName(channel.name);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(4);
    auto* name = new KitLabel(channel.name);
    name->style(TextStyle::headline).wrapping();
    auto* why = new KitLabel(channel.warum);
    why->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    auto* step = new QHBoxLayout;
    step->setSpacing(4);
    auto* arrow = new SymbolIcon(QStringLiteral("arrow.right.circle"), 12);
    arrow->setColor(Color::systemOrange());
    auto* first = new KitLabel(channel.ersterSchritt);
    first->style(TextStyle::caption, QFont::Medium).wrapping();
    step->addWidget(arrow, 0, Qt::AlignTop);
    step->addWidget(first, 1);
    lines->addWidget(name);
    lines->addWidget(why);
    lines->addLayout(step);
    // Cards side by side get the same height; the stretch takes the surplus, so the shorter card
    // keeps its texts at the top.
    lines->addStretch();
    return card;
}

Panel* MarketingView::planPanel()
{
    m_plan = new Panel;
    // The numbers line up on the right in a column as wide as the widest of them.
    auto* steps = new QGridLayout;
    steps->setHorizontalSpacing(8);
    steps->setVerticalSpacing(8);
    int row = 0;
    for (const QString& text : m_strategy.launchPlan) {
        // The grid counts from 0 and the label from 1, so the third step sits in grid row 2 and is
        // numbered 3.
        auto* number = new KitLabel(QString::number(row + 1) + QLatin1Char('.'));
        number->style(TextStyle::callout, QFont::Bold).color(Color::systemOrange());
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* step = new KitLabel(text);
        step->style(TextStyle::callout).wrapping();
        steps->addWidget(number, row, 0, Qt::AlignRight | Qt::AlignTop);
        steps->addWidget(step, row, 1, Qt::AlignTop);
        ++row;
    }
    // The step texts take the spare width, which keeps the number column as narrow as its content.
    steps->setColumnStretch(1, 1);
    m_plan->column()->addLayout(steps);
    return m_plan;
}

Panel* MarketingView::copyPanel()
{
    auto* panel = new Panel;
    auto* copy = new KitLabel(m_strategy.launchCopy);
    copy->style(TextStyle::callout).wrapping();
    copy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->add(copy);
    m_copy = new QPushButton(QStringLiteral("Copy"));
    m_copy->setIcon(QIcon(Icons::pixmap(QStringLiteral("doc.on.doc"), 14, palette().color(QPalette::ButtonText), 2.0)));
    // The text is captured by value, so the button copies the strategy it was built for; a new
    // strategy brings a new button with its own text.
    connect(m_copy, &QPushButton::clicked, this, [text = m_strategy.launchCopy] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    });
    auto* trailing = new QHBoxLayout;
    trailing->addStretch();
    trailing->addWidget(m_copy);
    panel->column()->addLayout(trailing);
    return panel;
}

// Needs m_strategy.marktsignale to hold a value, as it is dereferenced here; build() sees to that
// and leaves the block out for an absent or empty text.
QWidget* MarketingView::marketSignals()
{
    auto* block = new QWidget;
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* caption = new KitLabel(QStringLiteral("Market signals (real, via opencli)"));
    caption->style(TextStyle::caption, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    m_signals = new KitLabel(*m_strategy.marktsignale);
    m_signals->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).wrapping();
    lines->addWidget(caption);
    lines->addWidget(m_signals);
    return block;
}

} // namespace tavrin
