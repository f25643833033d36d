/*
 * Builds a popup of 420 by 460 whose single scrolling column holds a header, an introduction, the
 * sections and a footnote, with all texts taken from ListLegend. The constructor does all the
 * building, with small helpers for labels, lines and sections; popUp then only places and shows
 * the finished window. Being a Qt::Popup, it closes when the user clicks outside it.
 */
#include "Tavrin/Projects/Views/ProjectListLegend.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/ListLegend.h"
#include "common/PlatformText.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QLabel* legendLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(PlatformText::shown(text), parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QFrame* legendLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Appends a line, a title and a grid of icon and text rows. The widgets get `parent` at once,
// while the grid is owned only after addLayout.
void addSection(QVBoxLayout& column, const ListLegend::Section& section, QWidget* parent)
{
    column.addWidget(legendLine(parent));
    column.addWidget(legendLabel(section.title, bfont(parent, TextStyle::headline), parent));
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(4);
    // Icons of differing width share a column of at least 20 pixels, so the texts start at the
    // same edge; the text column takes the rest.
    rows->setColumnMinimumWidth(0, 20);
    rows->setColumnStretch(1, 1);
    int at = 0;
    for (const auto& [symbol, text] : section.rows) {
        auto* icon = new SymbolIcon(symbol, 12, true, parent);
        icon->setTone(KitLabel::Tone::secondary);
        rows->addWidget(icon, at, 0, Qt::AlignTop | Qt::AlignHCenter);
        rows->addWidget(legendLabel(text, bfont(parent, TextStyle::caption), parent), at, 1);
        ++at;
    }
    column.addLayout(rows);
}

} // namespace

ProjectListLegend::ProjectListLegend(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("projectListLegend"));
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(420, 460);
    // Has no parent yet; setWidget below passes it to the scroll area.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new SymbolIcon(ListLegend::headerSymbol(), 15, true, content));
    header->addWidget(legendLabel(ListLegend::headerTitle(), bfont(content, TextStyle::headline), content), 1);
    column->addLayout(header);
    column->addWidget(legendLabel(ListLegend::headerText(), bfont(content, TextStyle::caption), content));
    for (const ListLegend::Section& section : ListLegend::sections())
        addSection(*column, section, content);
    QLabel* footnote = legendLabel(ListLegend::footnote(), bfont(content, TextStyle::caption), content);
    Color::setTextColor(footnote, Color::secondary(palette()));
    column->addWidget(footnote);
    column->addStretch();

    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, so long texts wrap and the horizontal bar can stay
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Comes after the layout is set on the content, as QScrollArea requires.
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void ProjectListLegend::popUp(const QPoint& at)
{
    QPoint place = at;
    // Without a screen the point is used as it is.
    if (const QScreen* screen = QWidget::screen()) {
        const QRect room = screen->availableGeometry();
        // Pulls the popup back from the right edge: on a screen from 0 to 1919, x = 1800 becomes
        // 1919 - 420 = 1499. The inner max keeps the upper bound from falling below the lower one
        // on a screen smaller than the popup, which std::clamp doesn't allow.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - width())));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(place);
    show();
}

QStringList ProjectListLegend::texts() const
{
    // findChildren searches the whole tree, so labels inside the scroll area are found too.
    QStringList all;
    for (const QLabel* label : findChildren<QLabel*>())
        all << label->text();
    return all;
}

} // namespace tavrin
