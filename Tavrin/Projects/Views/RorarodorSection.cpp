/*
 * Shows a sharpening loop as a header, a grid of rounds and up to two lines of text below it.
 * Everything sits in m_body, which setLoop() retires and build() creates anew inside the lasting
 * m_column. The pointers to the optional parts are reset on each build, so their accessors return
 * null when the present loop lacks that part. Header and table are built from m_loop, which
 * therefore has to be replaced before build() runs.
 */
#include "Tavrin/Projects/Views/RorarodorSection.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Projects/RorarodorTexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int firstAxisColumn = 2;
// Column 0 is the round and 1 the source, then comes one column per axis, then the date. With
// three axes, for instance, the scores take columns 2 to 4 and the date column 5, so a new axis
// moves the date by itself.
constexpr int dateColumn = firstAxisColumn + int(rorarodorAxis::allCases.size());

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 0.3);"));
    // With the width ignored, the line stretches over the columns it spans and its own size hint
    // does not widen them.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return line;
}

// A cell of a symbol and a text, read as one element.
QWidget* symbolCell(const QString& symbol, const QString& text, KitLabel::Tone tone, QFont::Weight weight,
                    const QString& accessible, bool trailing)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // The stretch stands before the content of a trailing cell and after that of a leading one,
    // which pushes symbol and text to the right or left edge.
    if (trailing)
        row->addStretch();
    // An empty symbol name adds no icon at all, so the text starts without a gap before it.
    if (!symbol.isEmpty()) {
        auto* icon = new SymbolIcon(symbol, 11);
        icon->setTone(KitLabel::Tone::secondary);
        row->addWidget(icon);
    }
    auto* label = new KitLabel(text);
    label->points(13, weight).tone(tone);
    row->addWidget(label);
    if (!trailing)
        row->addStretch();
    cell->setAccessibleName(accessible);
    return cell;
}

} // namespace

RorarodorSection::RorarodorSection(Rorarodor loop, DesktopOpener& desktop, QWidget* parent)
    : QWidget(parent), m_loop(std::move(loop)), m_desktop(desktop)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    build();
}

void RorarodorSection::setLoop(Rorarodor loop)
{
    if (loop == m_loop)
        return;
    m_loop = std::move(loop);
    // The old body has to be retired before build() overwrites m_body, the member through which it
    // is reached.
    WidgetSwap::retire(m_body);
    build();
}

void RorarodorSection::build()
{
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    body->addWidget(header());
    body->addWidget(roundsTable());
    // Cleared first because they may still point into the previous body, and the branches below
    // set them only when there is a line to show.
    m_latest = nullptr;
    m_stuck = nullptr;
    if (const auto latest = RorarodorTexts::latestLine(m_loop)) {
        m_latest = new KitLabel(*latest);
        m_latest->points(13).wrapping();
        m_latest->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->addWidget(m_latest);
    }
    if (const auto stuck = m_loop.stuckNote()) {
        m_stuck = new KitLabel(*stuck);
        m_stuck->points(12).tone(KitLabel::Tone::secondary).wrapping();
        body->addWidget(m_stuck);
    }
    m_column->addWidget(m_body);
}

QWidget* RorarodorSection::header()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* title = new KitLabel(QStringLiteral("Sharpening loop"));
    title->points(13, QFont::DemiBold);
    row->addWidget(title);
    row->addStretch();
    // Reset for the same reason as the labels in build(): a loop without a landing page must not
    // leave the previous body's button behind.
    m_landing = nullptr;
    if (const auto url = RorarodorTexts::landingUrl(m_loop)) {
        m_landing = new LinkButton(QStringLiteral("Landing Page"), 12);
        // The tooltip shows the address as the loop holds it. The dereference relies on
        // RorarodorTexts::landingUrl() giving a value only when m_loop.landingUrl is set.
        m_landing->setToolTip(*m_loop.landingUrl);
        // The lambda keeps its own copy of the URL, as the local one ends with this block.
        // m_desktop is a reference, so the opener must outlive the section.
        connect(m_landing, &QPushButton::clicked, this, [this, url = *url] { m_desktop.openAddress(url); });
        row->addWidget(m_landing);
    }
    if (const auto idea = RorarodorTexts::ideaText(m_loop)) {
        auto* label = new KitLabel(*idea);
        label->points(12, QFont::Normal, FontDesign::monospaced).tone(KitLabel::Tone::secondary);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setToolTip(QStringLiteral("Linked idea in MIREVO"));
        row->addWidget(label);
    }
    return header;
}

QWidget* RorarodorSection::roundsTable()
{
    auto* table = new QWidget;
    m_grid = new QGridLayout(table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(14);
    m_grid->setVerticalSpacing(6);
    m_grid->addWidget(caption(QStringLiteral("Round")), 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_grid->addWidget(caption(QStringLiteral("Source")), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    int column = firstAxisColumn;
    // Captions and score cells both run through rorarodorAxis::allCases, which keeps each score
    // under its own caption.
    for (RorarodorAxis axis : rorarodorAxis::allCases) {
        KitLabel* label = caption(RorarodorTexts::axisCaption(axis));
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_grid->addWidget(label, 0, column++, Qt::AlignRight | Qt::AlignBottom);
    }
    m_grid->addWidget(caption(QStringLiteral("Date")), 0, dateColumn, Qt::AlignLeft | Qt::AlignBottom);
    for (qsizetype index = 0; index < qsizetype(m_loop.rounds.size()); ++index) {
        // Row 0 holds the captions and each round takes two rows, a divider and its cells: index 0
        // uses rows 1 and 2, index 1 uses rows 3 and 4.
        const int gridRow = 1 + int(index) * 2;
        m_grid->addWidget(divider(), gridRow, 0, 1, dateColumn + 1);
        addRound(gridRow + 1, index);
    }
    // The empty column after the date takes the spare width, so the real columns stay packed to
    // the left.
    m_grid->setColumnStretch(dateColumn + 1, 1);
    return table;
}

void RorarodorSection::addRound(int gridRow, qsizetype index)
{
    const RorarodorRound& round = m_loop.rounds[size_t(index)];
    // The first round has nothing above it; its scores are compared with nullopt, as are those on
    // an axis the previous round did not score.
    const RorarodorRound* before = index > 0 ? &m_loop.rounds[size_t(index - 1)] : nullptr;
    // Cells are collected in column order (number, source, axes, date), because the loop at the
    // end places them by counting from 0. Adding or dropping one here shifts all later cells
    // against the captions.
    std::vector<QWidget*> cells;

    auto* number = new KitLabel(QString::number(m_loop.number(round)));
    number->points(13, QFont::DemiBold);
    cells.push_back(number);

    const RorarodorTexts::SourceCell source = RorarodorTexts::sourceCell(round.source);
    QWidget* sourceWidget = symbolCell(source.symbol, source.text,
                                       source.emphasised ? KitLabel::Tone::primary : KitLabel::Tone::secondary,
                                       source.emphasised ? QFont::DemiBold : QFont::Normal, source.text, false);
    cells.push_back(sourceWidget);

    for (RorarodorAxis axis : rorarodorAxis::allCases) {
        const RorarodorTexts::ScoreCell score = RorarodorTexts::scoreCell(round.scores[axis],
                                                                          before ? before->scores[axis] : std::nullopt);
        cells.push_back(symbolCell(score.arrowSymbol, score.text, KitLabel::Tone::primary, QFont::Normal,
                                   score.accessibleText, true));
    }

    auto* date = new KitLabel(RorarodorTexts::dateText(round));
    date->points(12).tone(KitLabel::Tone::secondary);
    cells.push_back(date);

    int column = 0;
    for (QWidget* cell : cells) {
        // A grid row has no widget of its own, so every cell carries the round's insight as its
        // tooltip.
        cell->setToolTip(round.insight);
        // Scores line up on the right like their captions, the other cells on the left. With three
        // axes this is true for columns 2, 3 and 4.
        const bool axisColumn = column >= firstAxisColumn && column < dateColumn;
        m_grid->addWidget(cell, gridRow, column++, (axisColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

} // namespace tavrin
