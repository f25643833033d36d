/*
 * Draws the kit's widgets on sample pages, saves a named screenshot of each and checks only that
 * the picture holds more than one colour. Whether it looks right is therefore left to someone
 * looking at the pictures. Most pages are put together by sheet and inRow, which hand their
 * widgets over to a parent, so deleting the page deletes everything on it. The rows page also uses
 * folding sections with keys in the ViewState domain, and cleanup removes one of those keys after
 * each test.
 */
#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/EmptyTabState.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/MainSection.h"
#include "Tavrin/DesignKit/Metric.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/Pill.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/SectionHeader.h"
#include "Tavrin/DesignKit/StaleBadge.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QtTest>

#include <algorithm>

using namespace tavrin;

namespace {

// A picture shows something when it holds more than one colour.
bool showsSomething(const QImage& image)
{
    // A null image has no pixel to read, so it counts as showing nothing before pixel(0, 0) is
    // asked for.
    if (image.isNull())
        return false;
    // The corner pixel is the reference. The scan stops at the first pixel that differs; a picture
    // filled with one colour is read to the end and fails.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// A sheet with a margin around a column of widgets.
std::unique_ptr<QWidget> sheet(const QList<QWidget*>& widgets, int spacing = 10)
{
    // The caller owns the page through the unique_ptr. Adding the widgets to its layout makes them
    // its children, so callers pass plain new objects and never delete them.
    auto page = std::make_unique<QWidget>();
    // The page paints its own background, so the picture does not depend on what would lie behind
    // it.
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    // Spare height goes to the stretch below the last widget, so the column stays at the top.
    column->addStretch(1);
    return page;
}

// Lays widgets side by side in a new widget without a parent, which becomes owned once it is added
// to a sheet or panel. The stretch at the end keeps the widgets at the left.
QWidget* inRow(const QList<QWidget*>& widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

} // namespace

class GalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after every test function, also after a failed one. Removing the key keeps
    // a stored fold state from deciding how the closed section starts in a later run.
    void cleanup() { ViewState::domain().remove(u"fold.gallery.closed"_qs); }

    void kitParts()
    {
        auto* chips = new QWidget;
        // The pills differ in length and together are wider than the 420 pixel page, so the
        // picture shows the flow wrapping.
        auto* flow = new FlowLayout(6, chips);
        for (const QString& text : {u"Swift"_qs, u"SwiftUI"_qs, u"Cloudflare Workers"_qs, u"SQLite"_qs,
                                    u"TypeScript"_qs, u"Rust"_qs, u"a much longer technology name"_qs, u"Go"_qs})
            flow->addWidget(new Pill(text));
        auto* panel = new Panel;
        panel->add(new SectionHeader(u"Stack"_qs, u"what runs it"_qs));
        panel->add(inRow({new Metric(u"Commits"_qs, u"1,204"_qs), new Metric(u"Files"_qs, u"312"_qs),
                          new Metric(u"Age"_qs, u"3 y"_qs)}));
        panel->add(chips);
        // The badges take three different values and the icons both values of their flag, so the
        // variants can be compared side by side.
        auto page = sheet({inRow({new Pill(u"Swift"_qs), new Pill(u"macOS app"_qs)}),
                           inRow({new StaleBadge(3), new StaleBadge(21), new StaleBadge(90)}),
                           inRow({new ActionIcon(u"arrow.clockwise"_qs, u"Refresh"_qs, false),
                                  new ActionIcon(u"trash"_qs, u"Delete"_qs, true),
                                  new ActionIcon(u"doc.on.doc"_qs, u"Copy"_qs, false)}),
                           panel,
                           new EmptyTabState(u"doc.text"_qs, u"No report yet"_qs,
                                             u"Run a deep analysis to see the report here."_qs)});
        QVERIFY(showsSomething(test::screenshot(*page, u"DesignKit-parts"_qs, QSize(420, 0))));
    }

    void rowVocabulary()
    {
        // The title fills three of the arguments, which is why showSelection below can name a row
        // by its title.
        const auto item = [](const QString& title, const QString& subtitle, std::optional<RowMark> mark) {
            return ListRow::item(title, title, subtitle, std::move(mark), title);
        };
        ListRow pilled = item(u"With pills"_qs, u"Status and tags on the title line"_qs,
                              RowMark::status(Color::systemBlue()));
        pilled.pills = {u"Swift"_qs, u"macOS app"_qs};
        // Without a tint the choice carries nullopt, so tinted and plain choices appear in the
        // same row.
        const auto choice = [](const QString& key, const QString& title, std::optional<QColor> tint = std::nullopt) {
            return QuickChoice{key, title, title, tint};
        };
        ListRow parked = item(u"Selected project"_qs, u"Parked · review on Tue, Dec 15"_qs,
                              RowMark::badge(u"pause.fill"_qs, Color::systemOrange()));
        parked.quick = {choice(u"park"_qs, u"Park"_qs, Color::systemOrange()), choice(u"go"_qs, u"Continue"_qs),
                        choice(u"stop"_qs, u"Stop"_qs)};
        // An empty subtitle together with the outline mark covers a row that has only its title
        // line.
        ListRow merge = item(u"Undecided"_qs, QString(), RowMark::outline());
        merge.quick = {choice(u"merge"_qs, u"Merge into Beta"_qs, Color::systemPurple()),
                       choice(u"go"_qs, u"Continue"_qs), choice(u"park"_qs, u"Park"_qs)};
        // The last choice, "park", is switched off, so one row shows enabled and disabled choices
        // together.
        merge.quick.back().enabled = false;
        // One action that cannot be taken now, beside one that can.
        ListRow working = item(u"Alpha"_qs, u"In progress since Mon, Dec 14"_qs,
                               RowMark::badge(u"play.fill"_qs, Color::systemGreen()));
        working.actions = {RowAction::unavailable(u"Set Focus"_qs, u"Three projects are in Focus."_qs),
                           RowAction::offered(u"Not In Progress"_qs)};
        auto* list = new RowListView;
        // The rows cover a warning, a section title, items with and without a mark, and an empty
        // line, with one subtitle long enough to wrap.
        list->rows().setRows(
            {ListRow::warningLine(u"⚠ 1 over your limit of 1 — park what is not up right now."_qs),
             ListRow::section(u"going"_qs, u"CONTINUING"_qs), working, parked,
             item(u"Without a mark"_qs,
                  u"A long subtitle that wraps onto a second line rather than being cut off at the edge of the row"_qs,
                  std::nullopt),
             pilled, merge, ListRow::emptyLine(u"Nothing is left to clear."_qs, u"checkmark.circle"_qs)});
        // The selection names one of the rows, so it comes after they are set.
        list->showSelection(u"Selected project"_qs);
        list->setFixedHeight(560);
        // This section starts folded and the one below starts open, each under its own key, so
        // neither changes the other's state.
        auto* closed = new FoldingSection(u"This Week"_qs, 4, u"fold.gallery.closed"_qs, false);
        closed->setContent(new QLabel(u"hidden rows"_qs));
        auto* open = new FoldingSection(u"Today"_qs, 2, u"fold.gallery.open"_qs, true);
        open->setContent(new QLabel(u"shown rows"_qs));
        // The spacing is 0 because these parts sit directly under one another, unlike the default
        // of 10.
        auto page = sheet({new MainSection(u"CONTINUING"_qs), list, open, closed}, 0);
        QVERIFY(showsSomething(test::screenshot(*page, u"DesignKit-rows"_qs, QSize(460, 0))));
    }

    void detailPage()
    {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        // The body adds no margins of its own; the page sets them below, so they are not counted
        // twice.
        column->setContentsMargins(0, 0, 0, 0);
        // The empty lambda is still a callable action, and together with the label it gives the
        // heading its button. Nothing is clicked here.
        column->addWidget(new PageHeading(u"Busiest processes"_qs, u"Refresh"_qs, [] {}));
        column->addWidget(new PageLine({u"Xcode"_qs, u"4.1 GB"_qs, false, u"Quit"_qs, [] {}}));
        // A path too long for the 520 pixel page, with the same flag as the long line in the
        // DetailPage test, shows how the text makes room for its note.
        column->addWidget(new PageLine({u"/Users/someone/Developer/a-very-long-project-folder-name/build/"
                                        u"intermediates/and/more/folders/that/do/not/fit"_qs,
                                        u"812 MB"_qs, true, std::nullopt, nullptr}));
        // The shortest form of a line: no note, no label and no action.
        column->addWidget(new PageLine({u"Simulator"_qs, std::nullopt, false, std::nullopt, nullptr}));
        column->addWidget(prose(u"Memory is tight when apps hold more than the machine has. Closing the biggest "
                                u"ones frees it at once; a restart of the build tools often helps as well."_qs));
        column->addWidget(new EmptyLine(u"Nothing is left to clear."_qs, u"checkmark.circle"_qs));
        // The page is a local object and receives the body, so it needs no sheet around it.
        DetailPage page(u"measured 2 minutes ago"_qs, u"Memory"_qs, u"16 GB · 12.4 GB in use"_qs, body);
        page.setAutoFillBackground(true);
        page.setContentsMargins(20, 16, 20, 16);
        QVERIFY(showsSomething(test::screenshot(page, u"DesignKit-detailPage"_qs, QSize(520, 0))));
    }

    void gauges()
    {
        // The readings run from a partly filled bar to a full one at 1.0, and the last row has no
        // reading at all.
        auto page = sheet({new GaugeRow(u"CPU"_qs, GaugeReading{u"high"_qs, 0.91, Color::systemOrange()}),
                           new GaugeRow(u"Memory"_qs, GaugeReading{u"ok"_qs, 0.4, Color::systemGreen()}),
                           new GaugeRow(u"Storage"_qs, GaugeReading{u"0 B free"_qs, 1.0, Color::systemRed()}),
                           new GaugeRow(u"Limit"_qs, GaugeReading::absent())});
        QVERIFY(showsSomething(test::screenshot(*page, u"DesignKit-gauges"_qs, QSize(300, 0))));
    }

    void iconTable()
    {
        QStringList symbols = Icons::knownSymbols();
        // Sorting gives each symbol a steady place in the picture, whatever order the table
        // returns.
        std::sort(symbols.begin(), symbols.end());
        auto page = std::make_unique<QWidget>();
        page->setAutoFillBackground(true);
        auto* grid = new QGridLayout(page.get());
        grid->setContentsMargins(12, 12, 12, 12);
        int at = 0;
        // The unknown name is added after sorting, so the last cell always shows the fallback
        // beside the real symbols.
        for (const QString& symbol : symbols << u"no.such.symbol"_qs) {
            auto* cell = new QWidget;
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new SymbolIcon(symbol, 18));
            auto* name = new KitLabel(symbol);
            name->points(10).tone(KitLabel::Tone::secondary);
            layout->addWidget(name, 1);
            // Three cells to a row, filled from the left: the eighth symbol has index 7 and lands
            // in row 2, column 1, counted from 0.
            grid->addWidget(cell, at / 3, at % 3);
            ++at;
        }
        QVERIFY(showsSomething(test::screenshot(*page, u"DesignKit-icons"_qs, QSize(720, 0))));
    }
};

TAVRIN_TEST(GalleryTest)

#include "GalleryTest.moc"
