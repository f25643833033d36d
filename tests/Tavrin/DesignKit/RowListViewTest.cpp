#include "Tavrin/DesignKit/RowListView.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FigureText.h"
#include "Tavrin/DesignKit/RowDelegate.h"
#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace tavrin;

namespace {

ListRow item(const QString& name, const QString& subtitle = {}, std::optional<RowMark> mark = RowMark::outline())
{
    return ListRow::item(u"row:"_qs + name, name, subtitle, std::move(mark), u"route:"_qs + name);
}

// A quick choice keyed by the first word of its title in lower case ("Merge into beta": "merge").
QuickChoice choice(const QString& title, const QString& tooltip = {})
{
    return QuickChoice{title.section(u' ', 0, 0).toLower(), title, tooltip.isEmpty() ? title : tooltip};
}

// The row offers `choices`, the first one as its proposal, drawn in its colour.
ListRow withQuick(ListRow row, QList<QuickChoice> choices)
{
    choices.front().tint = Color::systemOrange();
    row.quick = std::move(choices);
    return row;
}

// Park proposed, then the other ways to settle a row; merging only where there is a target.
QList<QuickChoice> parkFirst(const std::optional<QString>& target = std::nullopt)
{
    QList<QuickChoice> choices{choice(u"Park"_qs), choice(u"Continue"_qs), choice(u"Stop"_qs)};
    if (target)
        choices << choice(u"Merge into "_qs + *target, u"Merge → "_qs + *target);
    return choices;
}

RowLayout layoutAt(const ListRow& row, int width)
{
    const RowFonts fonts = RowFonts::of(nullptr);
    return RowLayout::of(row, QRect(0, 0, width, RowLayout::height(row, width, fonts)), fonts);
}

const QChar ellipsis(0x2026);

// Until the delayed layout has run and what it asked for is drawn.
void drawn()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// The rows as the window's backing store holds them: what was drawn, not drawn anew.
QImage onScreen(const RowListView& view)
{
    const QRect rows(view.viewport()->mapTo(view.window(), QPoint(0, 0)), view.viewport()->size());
    return view.screen()->grabWindow(view.window()->winId(), rows.x(), rows.y(), rows.width(), rows.height()).toImage();
}

// A shown list of `rows` at 360 × `height`.
struct ShownList {
    RowListView view;
    explicit ShownList(std::vector<ListRow> rows, int height = 400)
    {
        view.rows().setRows(std::move(rows));
        view.resize(360, height);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QPoint centreOf(const QString& key) const { return view.visualRect(view.rows().indexOfKey(key)).center(); }
    void click(const QPoint& at) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at); }
};

// The menu of a row the list has popped up; null while none is open.
QMenu* shownRowMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->objectName() == u"rowButtons"_qs ? menu : nullptr;
}

// Opens the context menu of the current row, or of the row under `at`, the way `opening` names.
void openRowMenu(RowListView& view, const QString& opening, const QPoint& at)
{
    if (opening == u"Menu key")
        QTest::keyClick(&view, Qt::Key_Menu);
    else if (opening == u"Shift+F10")
        QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    else // through the window, which turns the press into a context menu event as the platform's does
        QTest::mouseClick(view.window()->windowHandle(), Qt::RightButton, {},
                          view.viewport()->mapTo(view.window(), at));
}

// Each entry of a menu as assistive technology and the pointer meet it: "text|on|tooltip" (an
// entry without a tooltip of its own gives its text).
QStringList rowMenuEntries(QMenu& menu)
{
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(&menu);
    QStringList entries;
    for (int at = 0; at < menu.actions().size(); ++at) {
        QAccessibleInterface* entry = said->child(at);
        entries << entry->text(QAccessible::Name) + (entry->state().disabled ? u"|off|"_qs : u"|on|"_qs)
                + menu.actions().at(at)->toolTip();
    }
    return entries;
}

// Walks the menu's highlight down to `entry` with the arrow key and takes it with Return.
void chooseWithKeys(QMenu& menu, QAction* entry)
{
    for (int step = 0; step < menu.actions().size() && menu.activeAction() != entry; ++step)
        QTest::keyClick(&menu, Qt::Key_Down);
    QCOMPARE(menu.activeAction(), entry);
    QTest::keyClick(&menu, Qt::Key_Return);
}

} // namespace

class RowListViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titlesAreCutOnlyWhenTheyDoNotFit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("trailingCut");
        const QString longName = u"delta-long-project-name-for-width"_qs;
        const QString verdict = u"Decided: Park"_qs;
        QTest::newRow("a list column") << longName << 420 << QStringList{} << QString() << false << false;
        QTest::newRow("a narrow strip") << longName << 140 << QStringList{} << QString() << true << false;
        QTest::newRow("beside a pill") << u"atlas-service"_qs << 420 << QStringList{u"Swift"_qs} << QString() << false
                                       << false;
        QTest::newRow("beside long pills")
            << longName << 420 << QStringList{u"a long pill"_qs, u"another one"_qs} << QString() << true << false;
        QTest::newRow("beside a trailing text")
            << u"atlas-service"_qs << 420 << QStringList{} << verdict << false << false;
        QTest::newRow("a trailing text in a narrow strip")
            << longName << 200 << QStringList{} << u"Proposal: Merge into atlas-service"_qs << true << true;
        QTest::newRow("a pill and a trailing text")
            << u"atlas-service"_qs << 420 << QStringList{u"Swift"_qs} << verdict << false << false;
    }
    void titlesAreCutOnlyWhenTheyDoNotFit()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(QStringList, pills);
        QFETCH(QString, trailing);
        QFETCH(bool, cut);
        QFETCH(bool, trailingCut);
        ListRow row = item(title, u"Proposal: Park"_qs);
        row.pills = pills;
        row.trailing = trailing;
        const RowLayout layout = layoutAt(row, width);
        QVERIFY2((layout.titleText != row.title) == cut,
                 qPrintable(u"%1 in %2 px"_qs.arg(layout.titleText).arg(layout.title.width())));
        QCOMPARE(layout.titleText.endsWith(ellipsis), cut);
        QCOMPARE(layout.pills.size(), size_t(pills.size()));
        for (const RowLayout::Pill& pill : layout.pills) {
            QVERIFY(pill.rect.left() > layout.title.right());
            QVERIFY(pill.rect.right() < width);
        }
        QCOMPARE(layout.trailingText.isEmpty(), trailing.isEmpty());
        QCOMPARE(layout.trailingText != trailing, trailingCut);
        if (!trailing.isEmpty()) {
            // At the right edge, after the title and the pills, never wider than half the line.
            QVERIFY(layout.trailing.left() > layout.title.right());
            QVERIFY(layout.pills.empty() || layout.trailing.left() > layout.pills.back().rect.right());
            QVERIFY(layout.trailing.right() < width);
            QVERIFY(layout.trailing.width() <= width / 2);
        }
    }

    void titlesLineUpWithAndWithoutAMark()
    {
        const RowLayout marked = layoutAt(item(u"Marked"_qs), 300);
        const RowLayout plain = layoutAt(item(u"Plain"_qs, {}, std::nullopt), 300);
        QCOMPARE(marked.title.left(), plain.title.left());
        QVERIFY(marked.mark.right() < marked.title.left());
    }

    // A picture takes the place its size in points asks, at the top of the row; the texts move
    // over by what it is wider than the common mark.
    void aPictureMarkTakesItsOwnSize()
    {
        QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        picture.fill(Qt::red);
        const RowLayout common = layoutAt(item(u"Answer"_qs, u"Mira"_qs), 300);
        const RowLayout pictured = layoutAt(item(u"Answer"_qs, u"Mira"_qs, RowMark::picture(picture)), 300);
        QCOMPARE(pictured.mark.size(), QSize(24, 24));
        QCOMPARE(pictured.mark.topLeft(), common.mark.topLeft());
        QCOMPARE(pictured.title.left() - common.title.left(), 24 - common.mark.width());
        QVERIFY(RowMark::picture(picture) == RowMark::picture(picture));
        QVERIFY(!(RowMark::picture(picture) == RowMark::symbol(u"flag"_qs)));
    }

    void aLongSubtitleTakesTwoLinesAndIsCutAfterThem()
    {
        const QString longText = u"a rather long subtitle that cannot fit on one line of a narrow row at all, "
                                 u"nor on two of them, so its end is cut"_qs;
        const RowLayout layout = layoutAt(item(u"T"_qs, longText), 260);
        QCOMPARE(layout.subtitleText.count(u'\n'), 1);
        QVERIFY(layout.subtitleText.endsWith(ellipsis));
        const RowLayout fits = layoutAt(item(u"T"_qs, u"short"_qs), 260);
        QCOMPARE(fits.subtitleText, u"short"_qs);
        QVERIFY(layout.subtitle.height() > fits.subtitle.height());
    }

    void heightsFollowWhatALineShows()
    {
        const RowFonts fonts = RowFonts::of(nullptr);
        const int plain = RowLayout::height(item(u"p"_qs, u"subtitle"_qs), 360, fonts);
        QVERIFY(RowLayout::height(ListRow::section(u"s"_qs, u"Section"_qs), 360, fonts) < plain);
        QVERIFY(RowLayout::height(withQuick(item(u"q"_qs, u"subtitle"_qs), parkFirst()), 360, fonts) > plain);
        const ListRow empty = ListRow::emptyLine(u"Nothing on “Continue” yet — it starts in “Decide Today”."_qs,
                                                 u"play"_qs);
        QVERIFY(RowLayout::height(empty, 150, fonts) > RowLayout::height(empty, 600, fonts));
        // Buttons that do not fit on one line flow onto the next, inside the row.
        const ListRow merge = withQuick(item(u"m"_qs),
                                        {choice(u"Merge into a-rather-long-target"_qs), choice(u"Continue"_qs),
                                         choice(u"Park"_qs), choice(u"Stop"_qs)});
        const RowLayout narrow = layoutAt(merge, 220);
        QVERIFY(narrow.buttons.back().rect.top() > narrow.buttons.front().rect.top());
        for (const RowLayout::Button& button : narrow.buttons)
            QVERIFY(button.rect.right() < 220);
    }

    // A title allowed two lines wraps onto the second before it is cut; one that fits stays a
    // one-line title, as tall as in any other list. The texts below follow it.
    void aTitleWrapsOntoTheLinesItsRowAllows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shownLines");
        QTest::addColumn<bool>("cut");
        const QString longTitle = u"Renew the certificate of the staging server"_qs;
        const QString longer = longTitle + u", and tell the team which hosts still use the old chain of trust"_qs;
        QTest::newRow("short, one line allowed") << u"Call the bank"_qs << 1 << 1 << false;
        QTest::newRow("short, two allowed") << u"Call the bank"_qs << 2 << 1 << false;
        QTest::newRow("long, one line allowed") << longTitle << 1 << 1 << true;
        QTest::newRow("long, two allowed") << longTitle << 2 << 2 << false;
        QTest::newRow("longer than two lines") << longer << 2 << 2 << true;
    }
    void aTitleWrapsOntoTheLinesItsRowAllows()
    {
        QFETCH(QString, title);
        QFETCH(int, lines);
        QFETCH(int, shownLines);
        QFETCH(bool, cut);
        constexpr int width = 300;
        ListRow row = item(title, u"Overdue, Mon, Dec 7"_qs, std::nullopt);
        row.titleLines = lines;
        const RowLayout layout = layoutAt(row, width);
        QCOMPARE(layout.titleText.count(u'\n') + 1, shownLines);
        QCOMPARE(layout.titleCut, cut);
        QCOMPARE(layout.titleText.endsWith(ellipsis), cut);
        QVERIFY(layout.subtitle.top() > layout.title.bottom());
        const QFontMetrics metrics(RowFonts::of(nullptr).titleOf(row));
        for (const QString& line : layout.titleText.split(u'\n'))
            QVERIFY2(metrics.horizontalAdvance(line) <= layout.title.width(), qPrintable(line));
        QVERIFY(layout.title.height() >= shownLines * metrics.height());
        ListRow oneLine = row;
        oneLine.titleLines = 1;
        const RowFonts fonts = RowFonts::of(nullptr);
        QCOMPARE(RowLayout::height(row, width, fonts) > RowLayout::height(oneLine, width, fonts), shownLines > 1);
    }

    // The title's weight and the second line's look are the row's: the fonts it is measured and
    // drawn with, and the second line's colour on the screen.
    void aRowSetsItsTitleWeightAndSecondLine_data()
    {
        QTest::addColumn<int>("titleWeight");
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("subtitleWeight");
        QTest::addColumn<bool>("red");
        QTest::newRow("as every list") << int(QFont::DemiBold) << int(ListRow::SubtitleLook::quiet)
                                       << int(QFont::Normal) << false;
        QTest::newRow("medium title") << int(QFont::Medium) << int(ListRow::SubtitleLook::quiet) << int(QFont::Normal)
                                      << false;
        QTest::newRow("strong second line")
            << int(QFont::Medium) << int(ListRow::SubtitleLook::strong) << int(QFont::DemiBold) << false;
        QTest::newRow("alert second line")
            << int(QFont::Normal) << int(ListRow::SubtitleLook::alert) << int(QFont::Normal) << true;
    }
    void aRowSetsItsTitleWeightAndSecondLine()
    {
        QFETCH(int, titleWeight);
        QFETCH(int, look);
        QFETCH(int, subtitleWeight);
        QFETCH(bool, red);
        ListRow row = item(u"a"_qs, u"Overdue, Mon, Dec 7"_qs, std::nullopt);
        row.titleWeight = QFont::Weight(titleWeight);
        row.subtitleLook = ListRow::SubtitleLook(look);
        const RowFonts fonts = RowFonts::of(nullptr);
        QCOMPARE(int(fonts.titleOf(row).weight()), titleWeight);
        QCOMPARE(int(fonts.subtitleOf(row).weight()), subtitleWeight);
        QCOMPARE(fonts.subtitleOf(row).pixelSize(), fonts.subtitle.pixelSize());

        ShownList list({row});
        drawn();
        const QModelIndex index = list.view.rows().indexOfKey(u"row:a"_qs);
        const RowLayout layout = RowDelegate::layoutOf(index, list.view.visualRect(index), &list.view);
        const QImage image = list.view.viewport()->grab().toImage();
        bool redInk = false;
        for (int y = layout.subtitle.top(); y <= layout.subtitle.bottom(); ++y)
            for (int x = layout.subtitle.left(); x <= layout.subtitle.right(); ++x) {
                const QColor ink = image.pixelColor(x, y);
                redInk = redInk || (ink.red() > 150 && ink.green() < 110 && ink.blue() < 110);
            }
        QCOMPARE(redInk, red);
    }

    // A list as high as its rows follows its width: narrowed until a second line wraps, it grows
    // to show it whole; widened again, it shrinks back.
    void aFittedListFollowsItsWidth()
    {
        RowListView view;
        view.fitRows();
        view.rows().setRows({item(u"Security"_qs, u"Apps, agents and autostart: open to check"_qs)});
        view.resize(520, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.height() > 0);
        const int wide = view.height();
        view.resize(240, view.height());
        QTRY_VERIFY2(view.height() > wide, qPrintable(QString::number(view.height())));
        QVERIFY(view.height() >= view.visualRect(view.rows().index(0, 0)).bottom());
        view.resize(520, view.height());
        QTRY_COMPARE(view.height(), wide);
    }

    // The trailing text is grey, red for an alert, or green or orange for a level; tinted and red
    // ones are semibold. What is drawn is checked by its hue, since the inks are made legible.
    void aTrailingTextTakesItsColour_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("tint");
        QTest::addColumn<int>("hue"); // -1: grey
        QTest::addColumn<bool>("strong");
        QTest::newRow("grey") << false << int(ListRow::TrailingTint::none) << -1 << false;
        QTest::newRow("red") << true << int(ListRow::TrailingTint::none) << 0 << true;
        QTest::newRow("green") << false << int(ListRow::TrailingTint::green) << 130 << true;
        QTest::newRow("orange") << false << int(ListRow::TrailingTint::orange) << 35 << true;
        QTest::newRow("red wins over a tint") << true << int(ListRow::TrailingTint::green) << 0 << true;
    }
    void aTrailingTextTakesItsColour()
    {
        QFETCH(bool, alert);
        QFETCH(int, tint);
        QFETCH(int, hue);
        QFETCH(bool, strong);
        ListRow row = item(u"a"_qs, u"Memory ok"_qs, std::nullopt);
        row.trailing = u"critical 95%"_qs;
        row.trailingAlert = alert;
        row.trailingTint = ListRow::TrailingTint(tint);
        QCOMPARE(row.trailingStrong(), strong);

        ShownList list({row});
        drawn();
        const QModelIndex index = list.view.rows().indexOfKey(u"row:a"_qs);
        const RowLayout layout = RowDelegate::layoutOf(index, list.view.visualRect(index), &list.view);
        QCOMPARE(layout.trailingText, row.trailing);
        const QImage image = list.view.viewport()->grab().toImage();
        // The most saturated ink of the trailing text tells its colour.
        QColor strongest = image.pixelColor(layout.trailing.topLeft());
        for (int y = layout.trailing.top(); y <= layout.trailing.bottom(); ++y)
            for (int x = layout.trailing.left(); x <= layout.trailing.right(); ++x) {
                const QColor ink = image.pixelColor(x, y);
                if (ink.hsvSaturation() > strongest.hsvSaturation())
                    strongest = ink;
            }
        if (hue < 0) {
            QVERIFY2(strongest.hsvSaturation() < 40, qPrintable(strongest.name()));
            return;
        }
        QVERIFY2(strongest.hsvSaturation() > 120, qPrintable(strongest.name()));
        const int off = std::abs(strongest.hsvHue() - hue);
        QVERIFY2(std::min(off, 360 - off) < 25, qPrintable(strongest.name()));
    }

    // A trailing figure is set at 12 points with digits of one width: figures of as many digits
    // take the same room and their digits stand one under the other, whatever the font's digits.
    void aTrailingFigureLinesUp()
    {
        const RowFonts fonts = RowFonts::of(nullptr);
        ListRow figure = item(u"a"_qs);
        figure.trailing = u"€11.11"_qs;
        figure.trailingFigure = true;
        ListRow plain = figure;
        plain.trailingFigure = false;
        QCOMPARE(fonts.trailingOf(figure).pixelSize(), 12);
        QCOMPARE(fonts.trailingOf(figure).weight(), QFont::Normal);
        QCOMPARE(fonts.trailingOf(plain), fonts.trailing);
        QCOMPARE_GT(QFontInfo(fonts.trailingOf(figure)).pixelSize(), QFontInfo(fonts.trailing).pixelSize());

        const QFontMetrics metrics(fonts.figure);
        int widest = 0;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
        const int euro = metrics.horizontalAdvance(u'€') + metrics.horizontalAdvance(u'.');
        for (const QString& text : {u"€11.11"_qs, u"€88.88"_qs, u"€10.07"_qs})
            QCOMPARE(FigureText::width(metrics, text), euro + 4 * widest);
        ListRow other = figure;
        other.trailing = u"€88.88"_qs;
        QCOMPARE(layoutAt(figure, 360).trailing, layoutAt(other, 360).trailing);

        // Drawn: the last digit's ink of "…1" and "…8" centred on the same column.
        const auto lastInk = [&](const QString& text) {
            QImage image(200, 30, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(fonts.figure);
            painter.setPen(Qt::black);
            FigureText::paintRight(painter, QRect(0, 0, 200, 30), text);
            painter.end();
            int left = 200;
            int right = 0;
            for (int x = 200 - widest; x < 200; ++x)
                for (int y = 0; y < 30; ++y)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return std::pair(left, right);
        };
        const auto [oneLeft, oneRight] = lastInk(u"€1.01"_qs);
        const auto [eightLeft, eightRight] = lastInk(u"€1.08"_qs);
        QVERIFY(oneRight >= oneLeft && eightRight >= eightLeft);
        QVERIFY2(std::abs((oneLeft + oneRight) - (eightLeft + eightRight)) <= 3,
                 qPrintable(u"%1–%2 against %3–%4"_qs.arg(oneLeft).arg(oneRight).arg(eightLeft).arg(eightRight)));
    }

    // A faded mark is laid over the row at its opacity; one faded beyond the ends stays within
    // them.
    void aMarkIsDrawnAtItsOpacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("drawnAt");
        QTest::newRow("as it is") << 1.0 << 1.0;
        QTest::newRow("standing back") << 0.3 << 0.3;
        QTest::newRow("unseen") << 0.0 << 0.0;
        QTest::newRow("beyond opaque") << 1.5 << 1.0;
    }
    void aMarkIsDrawnAtItsOpacity()
    {
        QFETCH(double, opacity);
        QFETCH(double, drawnAt);
        const RowMark dot = RowMark::status(Color::systemRed());
        QCOMPARE(dot.opacity(), 1.0);
        QCOMPARE(dot.faded(opacity).opacity(), drawnAt);
        QCOMPARE(dot.faded(opacity) == dot, drawnAt == 1.0);

        ShownList list({item(u"full"_qs, {}, dot), item(u"faded"_qs, {}, dot.faded(opacity))});
        drawn();
        const QImage image = list.view.viewport()->grab().toImage();
        const auto markCentre = [&list](const QString& key) {
            const QModelIndex index = list.view.rows().indexOfKey(key);
            return RowDelegate::layoutOf(index, list.view.visualRect(index), &list.view).mark.center();
        };
        const QPoint full = markCentre(u"row:full"_qs);
        const QPoint faded = markCentre(u"row:faded"_qs);
        // Left of the mark the row's own ground shows.
        const QColor ground = image.pixelColor(full.x() - 12, full.y());
        const QColor opaque = image.pixelColor(full);
        const QColor seen = image.pixelColor(faded);
        QVERIFY2(std::abs(opaque.red() - ground.red()) + std::abs(opaque.green() - ground.green()) > 100,
                 qPrintable(opaque.name() + u" on "_qs + ground.name()));
        const auto expected = [&](int ink, int under) { return under + drawnAt * (ink - under); };
        QVERIFY2(std::abs(seen.red() - expected(opaque.red(), ground.red())) <= 6, qPrintable(seen.name()));
        QVERIFY2(std::abs(seen.green() - expected(opaque.green(), ground.green())) <= 6, qPrintable(seen.name()));
        QVERIFY2(std::abs(seen.blue() - expected(opaque.blue(), ground.blue())) <= 6, qPrintable(seen.name()));
    }

    // A row whose work is under way shows a ring in its mark's place that the list turns on its
    // own, tick by tick.
    void aBusyMarkTurnsWhileItsRowIsBusy()
    {
        ShownList list({item(u"working"_qs, {}, RowMark::busy()), item(u"idle"_qs)});
        drawn();
        const QModelIndex index = list.view.rows().indexOfKey(u"row:working"_qs);
        const QRect mark = RowDelegate::layoutOf(index, list.view.visualRect(index), &list.view).mark;
        const QImage first = onScreen(list.view).copy(mark);
        QVERIFY(first != QImage(first.size(), first.format()));
        QTRY_VERIFY(onScreen(list.view).copy(mark) != first);
    }

    // A row may set its title and second line in the interface's text styles, at the window's text
    // size, keeping its title weight and a strong second line's weight; the rows of every other
    // list keep the list sizes. Its texts are measured in the fonts they are drawn with.
    void aRowChoosesItsTextStyles_data()
    {
        QTest::addColumn<int>("titleStyle"); // -1: the list size
        QTest::addColumn<int>("subtitleStyle");
        QTest::addColumn<int>("titleWeight");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("titlePixels");
        QTest::addColumn<int>("subtitlePixels");
        QTest::addColumn<int>("subtitleWeight");
        QTest::newRow("list sizes") << -1 << -1 << int(QFont::DemiBold) << false << 1.0 << 13 << 12
                                    << int(QFont::Normal);
        QTest::newRow("list sizes, larger text")
            << -1 << -1 << int(QFont::DemiBold) << false << 1.3 << 17 << 16 << int(QFont::Normal);
        QTest::newRow("callout over caption") << int(TextStyle::callout) << int(TextStyle::caption)
                                              << int(QFont::Normal) << false << 1.0 << 12 << 10 << int(QFont::Normal);
        QTest::newRow("callout over caption, larger text")
            << int(TextStyle::callout) << int(TextStyle::caption) << int(QFont::Normal) << false << 1.3 << 16 << 13
            << int(QFont::Normal);
        QTest::newRow("medium body over a strong caption")
            << int(TextStyle::body) << int(TextStyle::caption) << int(QFont::Medium) << true << 1.0 << 13 << 10
            << int(QFont::DemiBold);
        QTest::newRow("list title over a caption")
            << -1 << int(TextStyle::caption) << int(QFont::DemiBold) << false << 1.0 << 13 << 10 << int(QFont::Normal);
    }
    void aRowChoosesItsTextStyles()
    {
        QFETCH(int, titleStyle);
        QFETCH(int, subtitleStyle);
        QFETCH(int, titleWeight);
        QFETCH(bool, strong);
        QFETCH(double, scale);
        QFETCH(int, titlePixels);
        QFETCH(int, subtitlePixels);
        QFETCH(int, subtitleWeight);
        ListRow row = item(u"Renew the domain"_qs, u"Overdue, Mon, Dec 7"_qs, std::nullopt);
        if (titleStyle >= 0)
            row.titleStyle = TextStyle(titleStyle);
        if (subtitleStyle >= 0)
            row.subtitleStyle = TextStyle(subtitleStyle);
        row.titleWeight = QFont::Weight(titleWeight);
        if (strong)
            row.subtitleLook = ListRow::SubtitleLook::strong;
        QWidget root;
        Typography::apply(&root, scale);
        const RowFonts fonts = RowFonts::of(&root);
        const QFont title = fonts.titleOf(row);
        const QFont subtitle = fonts.subtitleOf(row);
        QCOMPARE(title.pixelSize(), titlePixels);
        QCOMPARE(int(title.weight()), titleWeight);
        QCOMPARE(subtitle.pixelSize(), subtitlePixels);
        QCOMPARE(int(subtitle.weight()), subtitleWeight);

        const RowLayout layout = RowLayout::of(row, QRect(0, 0, 300, RowLayout::height(row, 300, fonts)), fonts);
        QCOMPARE(layout.subtitle.height(), QFontMetrics(subtitle).lineSpacing());
        QVERIFY(layout.title.height() >= QFontMetrics(title).height());
        QVERIFY(layout.subtitle.top() > layout.title.top() + QFontMetrics(title).ascent());
    }

    // A heading and an empty line take the text style their line names at their own weight, and
    // are measured in it; without one they keep the list sizes.
    void headingsAndEmptyLinesTakeATextStyle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("style"); // -1: the list size
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::newRow("heading") << u"section"_qs << -1 << 11 << int(QFont::DemiBold);
        QTest::newRow("caption heading") << u"section"_qs << int(TextStyle::caption) << 10 << int(QFont::DemiBold);
        QTest::newRow("empty line") << u"empty"_qs << -1 << 13 << int(QFont::Normal);
        QTest::newRow("callout empty line") << u"empty"_qs << int(TextStyle::callout) << 12 << int(QFont::Normal);
    }
    void headingsAndEmptyLinesTakeATextStyle()
    {
        QFETCH(QString, kind);
        QFETCH(int, style);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        ListRow line = kind == u"section" ? ListRow::section(u"s"_qs, u"To-Dos · Overdue"_qs)
                                          : ListRow::emptyLine(u"No goal set yet."_qs, QString());
        const ListRow plain = line;
        if (style >= 0)
            line.titleStyle = TextStyle(style);
        const RowFonts fonts = RowFonts::of(nullptr);
        const QFont font = fonts.titleOf(line);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(int(font.weight()), weight);
        const int height = layoutAt(line, 300).title.height(); // one line of the font
        QVERIFY(height >= QFontMetrics(font).height() && height < 2 * QFontMetrics(font).height());
        QCOMPARE(RowLayout::height(line, 300, fonts) < RowLayout::height(plain, 300, fonts), style >= 0);
    }

    // A row that gives up the mark's place starts its texts at the row's padding, where a mark
    // would stand, and runs them across the width; a marked row keeps the place whatever it says.
    void aRowWithoutMarkSpaceStartsAtThePadding_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("markSpace");
        QTest::addColumn<bool>("atPadding");
        QTest::newRow("unmarked, place kept") << false << true << false;
        QTest::newRow("unmarked, no place") << false << false << true;
        QTest::newRow("marked, no place asked") << true << false << false;
    }
    void aRowWithoutMarkSpaceStartsAtThePadding()
    {
        QFETCH(bool, marked);
        QFETCH(bool, markSpace);
        QFETCH(bool, atPadding);
        ListRow row = item(u"Renew the domain"_qs, u"Some time"_qs,
                           marked ? std::optional(RowMark::symbol(u"flag"_qs)) : std::nullopt);
        row.markSpace = markSpace;
        // Just wide enough for the title between the paddings alone.
        const int padding = layoutAt(item(u"M"_qs), 300).mark.left(); // a mark stands at the padding
        const int width = QFontMetrics(RowFonts::of(nullptr).titleOf(row)).horizontalAdvance(row.title) + 2 * padding
            + 2;
        const RowLayout reference = layoutAt(item(u"Marked"_qs, u"Today"_qs), width);
        const RowLayout layout = layoutAt(row, width);
        const int left = atPadding ? reference.mark.left() : reference.title.left();
        QCOMPARE(layout.title.left(), left);
        QCOMPARE(layout.subtitle.left(), left);
        QCOMPARE(layout.title.right(), reference.title.right());
        QCOMPARE(layout.subtitle.right(), reference.subtitle.right());
        // The room gained is the text's: this title fits only without the mark's place.
        QCOMPARE(layout.titleCut, !atPadding);
    }

    // An action drawn as a symbol stands at the trailing end, centred beside the texts, which give
    // way to it; the others stay below the texts. A click where it is drawn reports its caption,
    // and assistive technology hears its label.
    void aSymbolActionStandsAtTheTrailingEnd_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("titleLines");
        QTest::addColumn<bool>("textActions");
        QTest::newRow("title alone") << QString() << 1 << false;
        QTest::newRow("with a second line") << u"Fri, Dec 11 · 2 days left"_qs << 1 << false;
        QTest::newRow("a title on two lines") << u"Fri, Dec 11 · 2 days left"_qs << 2 << false;
        QTest::newRow("beside actions below") << u"Fri, Dec 11 · 2 days left"_qs << 1 << true;
    }
    void aSymbolActionStandsAtTheTrailingEnd()
    {
        QFETCH(QString, subtitle);
        QFETCH(int, titleLines);
        QFETCH(bool, textActions);
        const QString title = u"Ten paying customers for the shop, and a second shop for the customers"_qs;
        ListRow row = item(title, subtitle, RowMark::symbol(u"flag"_qs));
        row.titleLines = titleLines;
        if (textActions)
            row.actions = RowAction::offered(QStringList{u"Reached"_qs});
        row.actions << RowAction::trailingSymbol(u"…"_qs, u"ellipsis.circle"_qs, u"Actions for the goal a"_qs);
        ShownList list({row, item(u"b"_qs)});
        const QModelIndex index = list.view.rows().indexOfKey(row.key);
        const QRect shown = list.view.visualRect(index);
        const RowLayout layout = RowDelegate::layoutOf(index, shown, &list.view);
        const QRect more = list.view.actionButtonRect(row.key, u"…"_qs);
        QVERIFY(!more.isEmpty());
        QVERIFY(shown.contains(more));
        QVERIFY2(more.right() >= shown.right() - 12 && more.right() < shown.right(),
                 qPrintable(QString::number(more.right())));
        QCOMPARE(more.size(), QSize(24, 22));
        // Centred beside the texts, as the flag is; the texts end before it.
        const int textsTop = layout.title.top();
        const int textsBottom = layout.subtitle.isNull() ? layout.title.bottom() : layout.subtitle.bottom();
        QVERIFY2(std::abs(more.center().y() - (textsTop + textsBottom) / 2) <= 2,
                 qPrintable(u"%1 beside %2-%3"_qs.arg(more.center().y()).arg(textsTop).arg(textsBottom)));
        QVERIFY(std::abs(layout.mark.center().y() - more.center().y()) <= 1);
        QVERIFY(layout.title.right() < more.left());
        QVERIFY(layout.subtitle.isNull() || layout.subtitle.right() < more.left());
        if (textActions) {
            const QRect reached = list.view.actionButtonRect(row.key, u"Reached"_qs);
            QVERIFY(reached.top() > textsBottom);
            QVERIFY(reached.right() < more.left());
        }
        // The symbol is drawn there.
        drawn();
        const QImage image = list.view.viewport()->grab().toImage();
        const QColor window = image.pixelColor(more.topLeft());
        bool inked = false;
        for (int y = more.top(); y <= more.bottom(); ++y)
            for (int x = more.left(); x <= more.right(); ++x)
                inked = inked || image.pixelColor(x, y) != window;
        QVERIFY(inked);

        // Borderless until the pointer is on it.
        QTest::mouseMove(list.view.viewport(), more.center());
        drawn();
        const QImage hovered = list.view.viewport()->grab().toImage();
        QVERIFY(hovered.pixelColor(more.topLeft() + QPoint(2, 2)) != image.pixelColor(more.topLeft() + QPoint(2, 2)));
        QVERIFY(!test::screenshot(list.view,
                                  u"RowListView-symbol-hover-"_qs
                                      + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'),
                                  QSize(360, 160))
                     .isNull());

        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        list.click(more.center());
        list.click(more.topLeft());
        list.click(more.bottomRight());
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0).at(1).toString(), u"…"_qs);
        QCOMPARE(chosen.size(), 0);
        list.click(more.topLeft() - QPoint(3, 0)); // beside it: the row itself
        QCOMPARE(actions.size(), 3);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString().split(u'\n').last(),
                 u"Actions for the goal a"_qs);
    }

    // The pointer resting on a row tells what the row does; where a text of it is cut, the whole
    // texts come first; a row that says nothing shows no tip.
    void aRowTipTellsWhatItDoesUnlessATextIsCut_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("shown");
        const QString cut = u"a title far too long to stand beside anything on a row of this narrow list"_qs;
        QTest::newRow("what it does") << u"Demo day"_qs << u"Open goal"_qs << u"Open goal"_qs;
        QTest::newRow("a cut title") << cut << u"Open goal"_qs << cut + u"\nFri, Dec 11"_qs;
        QTest::newRow("nothing to tell") << u"Demo day"_qs << QString() << QString();
    }
    void aRowTipTellsWhatItDoesUnlessATextIsCut()
    {
        QFETCH(QString, title);
        QFETCH(QString, tooltip);
        QFETCH(QString, shown);
        ListRow row = ListRow::item(u"row:a"_qs, title, u"Fri, Dec 11"_qs, std::nullopt, u"route:a"_qs);
        row.tooltip = tooltip;
        ShownList list({row});
        QToolTip::hideText();
        const QPoint at = list.centreOf(u"row:a"_qs);
        QHelpEvent hover(QEvent::ToolTip, at, list.view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.view.viewport(), &hover);
        if (shown.isEmpty()) {
            QVERIFY(test::handleQueuedCalls(list.view.viewport()));
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), shown, 20000);
        }
        QToolTip::hideText();
    }

    void clickingARowReportsItsRouteOnce()
    {
        ShownList list({ListRow::section(u"now"_qs, u"Now"_qs), item(u"a"_qs, u"first"_qs), item(u"b"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        list.click(list.centreOf(u"row:a"_qs));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), u"route:a"_qs);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:a"_qs));
        list.click(list.centreOf(u"section:now"_qs)); // a heading is no choice
        list.click(list.centreOf(u"row:a"_qs)); // nor is the row already chosen
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, Qt::ControlModifier, list.centreOf(u"row:a"_qs));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:a"_qs)); // not even taken back
        // The keys move on to the next row that can be chosen.
        QTest::keyClick(list.view.viewport(), Qt::Key_Down);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).toString(), u"route:b"_qs);
    }

    // The chosen row leaving the list chooses no neighbour: the selection stays the route's.
    void aChosenRowThatLeavesChoosesNoOther()
    {
        ShownList list({item(u"a"_qs), item(u"b"_qs), item(u"c"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        list.click(list.centreOf(u"row:b"_qs));
        QCOMPARE(chosen.size(), 1);
        list.view.rows().setRows({item(u"a"_qs), item(u"c"_qs)});
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);
        list.view.rows().setRows({item(u"a"_qs), item(u"c"_qs), item(u"b"_qs)}); // back, elsewhere
        list.view.showSelection(u"route:b"_qs);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:b"_qs));
        QCOMPARE(chosen.size(), 1);
    }

    // A line without a route can be clicked (its owner hears of it) but is no choice.
    void aLineWithoutARouteIsClickedNotChosen()
    {
        ListRow plain = ListRow::item(u"card:a"_qs, u"3 clear Stop"_qs, {}, std::nullopt, {});
        ShownList list({std::move(plain), item(u"b"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        QSignalSpy clicked(&list.view, &QAbstractItemView::clicked);
        list.click(list.centreOf(u"card:a"_qs));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toModelIndex().data(RowListModel::KeyRole).toString(), u"card:a"_qs);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);
        list.click(list.centreOf(u"row:b"_qs));
        QCOMPARE(chosen.size(), 1);
    }

    // The buttons a row draws are in its context menu, for the keyboard and the right click:
    // quick choices, then actions, each as drawn, able or not and with its tooltip as on the
    // row, and assistive technology says the same. Choosing one reports what a click on it does.
    void aRowMenuOffersItsButtonsAndReportsAsAClick_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::newRow("Menu key") << u"Menu key"_qs;
        QTest::newRow("Shift+F10") << u"Shift+F10"_qs;
        QTest::newRow("right click") << u"right click"_qs;
    }
    void aRowMenuOffersItsButtonsAndReportsAsAClick()
    {
        QFETCH(QString, opening);
        const QString reason = u"Three projects are in Focus. Take one out first."_qs;
        const QString label = u"Actions for the goal R&D budget"_qs;
        ListRow row = withQuick(item(u"b"_qs, u"Proposal: Park"_qs), parkFirst(u"beta"_qs));
        row.actions = {RowAction::offered(u"Reached"_qs), RowAction::unavailable(u"Set Focus"_qs, reason),
                       RowAction::trailingSymbol(u"…"_qs, u"ellipsis.circle"_qs, label)};
        ShownList list({item(u"a"_qs), row});
        const QModelIndex index = list.view.rows().indexOfKey(u"row:b"_qs);
        QSignalSpy quick(&list.view, &RowListView::quickChosen);
        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        list.click(list.view.quickButtonRect(u"row:b"_qs, u"merge"_qs).center());
        list.click(list.view.actionButtonRect(u"row:b"_qs, u"Reached"_qs).center());
        list.click(list.view.actionButtonRect(u"row:b"_qs, u"…"_qs).center());
        QCOMPARE(quick.size(), 1);
        QCOMPARE(actions.size(), 2);

        // The keys select the row first; the pointer opens the menu of the row under it.
        list.view.setFocus();
        for (int step = 0; step < 2 && opening != u"right click"; ++step)
            QTest::keyClick(&list.view, Qt::Key_Down);
        if (opening != u"right click")
            QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:b"_qs));
        const QPoint onRow = list.view.visualRect(index).topLeft() + QPoint(60, 12);
        const QStringList drawn{u"Park|on|Park"_qs,        u"Continue|on|Continue"_qs,
                                u"Stop|on|Stop"_qs,        u"Merge into beta|on|Merge → beta"_qs,
                                u"Reached|on|Reached"_qs,  u"Set Focus|off|"_qs + reason,
                                label + u"|on|"_qs + label};
        for (const int chosen : {3, 4, 6}) {
            openRowMenu(list.view, opening, onRow);
            QTRY_VERIFY(shownRowMenu());
            QMenu& menu = *shownRowMenu();
            QCOMPARE(rowMenuEntries(menu), drawn);
            const QStringList said = index.data(Qt::AccessibleDescriptionRole).toString().split(u'\n');
            QCOMPARE(said.size(), drawn.size());
            for (int at = 0; at < said.size(); ++at)
                QVERIFY2(said.at(at).startsWith(drawn.at(at).section(u'|', 0, 0)), qPrintable(said.at(at)));
            // From the keys it stands below the row's first button; from the pointer, at the pointer.
            const QPoint corner = opening == u"right click"
                ? list.view.viewport()->mapToGlobal(onRow)
                : list.view.viewport()->mapToGlobal(list.view.quickButtonRect(u"row:b"_qs, u"park"_qs).bottomLeft()
                                                    + QPoint(0, 1));
            QCOMPARE(menu.pos(), corner);
            if (chosen == 3 && opening == u"Menu key")
                QVERIFY(!test::screenshot(menu, u"RowListView-row-menu"_qs, menu.size()).isNull());
            chooseWithKeys(menu, menu.actions().at(chosen));
            QTRY_VERIFY(!shownRowMenu());
        }
        QCOMPARE(quick.size(), 2);
        QCOMPARE(quick.at(1).at(0).toString(), u"row:b"_qs);
        QCOMPARE(quick.at(0).at(1).toString(), u"merge"_qs);
        QCOMPARE(quick.at(1).at(1).toString(), u"merge"_qs);
        QCOMPARE(actions.size(), 4);
        for (int at = 0; at < 2; ++at) {
            QCOMPARE(actions.at(at + 2).at(0).toString(), u"row:b"_qs);
            QCOMPARE(actions.at(at + 2).at(1).toString(), actions.at(at).at(1).toString());
        }

        // The unavailable one cannot be taken from the menu either.
        openRowMenu(list.view, opening, onRow);
        QTRY_VERIFY(shownRowMenu());
        QAction* setFocus = shownRowMenu()->actions().at(5);
        shownRowMenu()->setActiveAction(setFocus);
        QTest::keyClick(shownRowMenu(), Qt::Key_Return);
        if (QMenu* menu = shownRowMenu())
            menu->close();
        QCOMPARE(actions.size(), 4);
        QCOMPARE(quick.size(), 2);
    }

    // A long merge target is cut in the menu where the row cuts it; the tooltip has it whole.
    void aMenuEntryIsCutWhereItsButtonIs()
    {
        const QString target = u"a-merge-target-whose-name-is-far-too-long-for-this-list"_qs;
        ShownList list({withQuick(item(u"m"_qs),
                                  {choice(u"Merge into "_qs + target, u"Merge → "_qs + target), choice(u"Continue"_qs),
                                   choice(u"Park"_qs), choice(u"Stop"_qs)})});
        list.view.resize(220, 300);
        drawn();
        const QModelIndex index = list.view.rows().indexOfKey(u"row:m"_qs);
        const RowLayout layout = RowDelegate::layoutOf(index, list.view.visualRect(index), &list.view);
        list.view.setCurrentIndex(index);
        QTest::keyClick(&list.view, Qt::Key_Menu);
        QTRY_VERIFY(shownRowMenu());
        QMenu& menu = *shownRowMenu();
        QCOMPARE(size_t(menu.actions().size()), layout.buttons.size());
        QCOMPARE(menu.actions().front()->text(), layout.buttons.front().choice.title);
        QVERIFY(menu.actions().front()->text().endsWith(ellipsis));
        QCOMPARE(menu.actions().front()->toolTip(), u"Merge → "_qs + target);
        menu.close();
    }

    // The keys' row, scrolled out of sight meanwhile, comes back into it before its menu
    // drops below its button.
    void theKeysBringTheirRowIntoSightForItsMenu()
    {
        std::vector<ListRow> rows;
        for (int at = 0; at < 40; ++at) {
            rows.push_back(item(u"t%1"_qs.arg(at, 2, 10, QChar(u'0')), u"Today"_qs));
            rows.back().actions = {RowAction::offered(u"Done"_qs)};
        }
        ShownList list(rows, 300);
        const QModelIndex index = list.view.rows().indexOfKey(u"row:t35"_qs);
        list.view.setCurrentIndex(index);
        list.view.verticalScrollBar()->setValue(0);
        QVERIFY(!list.view.viewport()->rect().intersects(list.view.visualRect(index)));
        QTest::keyClick(&list.view, Qt::Key_Menu);
        QTRY_VERIFY(shownRowMenu());
        const QRect done = list.view.actionButtonRect(u"row:t35"_qs, u"Done"_qs);
        QVERIFY(list.view.viewport()->rect().contains(done));
        QCOMPARE(shownRowMenu()->pos(), list.view.viewport()->mapToGlobal(done.bottomLeft() + QPoint(0, 1)));
        shownRowMenu()->close();
    }

    // Where a row has no buttons, the menu keys and the right click open nothing.
    void aRowWithoutButtonsOpensNoMenu_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("opening");
        QTest::newRow("Menu key on a plain row") << u"row:a"_qs << u"Menu key"_qs;
        QTest::newRow("Shift+F10 on a plain row") << u"row:a"_qs << u"Shift+F10"_qs;
        QTest::newRow("right click on a plain row") << u"row:a"_qs << u"right click"_qs;
        QTest::newRow("right click on a heading") << u"section:now"_qs << u"right click"_qs;
        QTest::newRow("Menu key with no current row") << QString() << u"Menu key"_qs;
    }
    void aRowWithoutButtonsOpensNoMenu()
    {
        QFETCH(QString, key);
        QFETCH(QString, opening);
        ListRow acting = item(u"b"_qs);
        acting.actions = {RowAction::offered(u"Reached"_qs)};
        ShownList list({ListRow::section(u"now"_qs, u"Now"_qs), item(u"a"_qs), acting});
        list.view.setFocus();
        const QModelIndex index = list.view.rows().indexOfKey(key);
        if (index.isValid() && opening != u"right click")
            list.view.setCurrentIndex(index);
        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        openRowMenu(list.view, opening, list.view.visualRect(index).center());
        QVERIFY(test::handleQueuedCalls(&list.view));
        QVERIFY(!shownRowMenu());
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(actions.size(), 0);
    }

    // The row may change while its menu is open: an entry acts only while its row still offers
    // that button as it was shown, and can take it. A quick choice whose key now says something
    // else is another choice; another proposal leaves the choice what it was.
    void aMenuEntryActsOnlyWhileItsRowOffersIt_data()
    {
        QTest::addColumn<bool>("quick"); // the entry chosen: the row's merge choice, else its action
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reported");
        QTest::newRow("nothing changed") << false << u"none"_qs << true;
        QTest::newRow("another caption") << false << u"caption"_qs << false;
        QTest::newRow("now unavailable") << false << u"unavailable"_qs << false;
        QTest::newRow("the row is gone") << false << u"gone"_qs << false;
        QTest::newRow("a new subtitle") << false << u"subtitle"_qs << true;
        QTest::newRow("choice, nothing changed") << true << u"none"_qs << true;
        QTest::newRow("choice saying something else") << true << u"tooltip"_qs << false;
        QTest::newRow("choice now unavailable") << true << u"unavailable"_qs << false;
        QTest::newRow("choice, the row is gone") << true << u"gone"_qs << false;
        QTest::newRow("choice, another proposal") << true << u"proposal"_qs << true;
    }
    void aMenuEntryActsOnlyWhileItsRowOffersIt()
    {
        QFETCH(bool, quick);
        QFETCH(QString, change);
        QFETCH(bool, reported);
        ListRow todo = withQuick(item(u"t"_qs, u"Today"_qs),
                                 {choice(u"Park"_qs), choice(u"Merge into beta"_qs, u"Merge → beta"_qs)});
        todo.actions = {RowAction::offered(u"Done"_qs)};
        ShownList list({item(u"a"_qs), todo});
        list.view.setCurrentIndex(list.view.rows().indexOfKey(u"row:t"_qs));
        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        QSignalSpy choices(&list.view, &RowListView::quickChosen);
        QTest::keyClick(&list.view, Qt::Key_Menu);
        QTRY_VERIFY(shownRowMenu());
        QMenu& menu = *shownRowMenu();
        QuickChoice& merge = todo.quick.back();
        if (change == u"caption")
            todo.actions = {RowAction::offered(u"Reopen"_qs)};
        else if (change == u"unavailable" && quick)
            merge.enabled = false;
        else if (change == u"unavailable")
            todo.actions = {RowAction::unavailable(u"Done"_qs, u"why"_qs)};
        else if (change == u"tooltip")
            merge.tooltip = u"Merge → gamma"_qs;
        else if (change == u"proposal")
            std::swap(todo.quick.front().tint, merge.tint);
        else if (change == u"subtitle")
            todo.subtitle = u"a subtitle long enough to move the buttons onto a lower line of the row"_qs;
        if (change == u"gone")
            list.view.rows().setRows({item(u"a"_qs)});
        else
            list.view.rows().setRows({item(u"a"_qs), todo});
        drawn();
        chooseWithKeys(menu, menu.actions().at(quick ? 1 : 2));
        QTRY_VERIFY(!shownRowMenu());
        QSignalSpy& taken = quick ? choices : actions;
        QCOMPARE((quick ? actions : choices).size(), 0);
        QCOMPARE(taken.size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(taken.at(0).at(1).toString(), quick ? u"merge"_qs : u"Done"_qs);
    }

    // A header stands above the rows at the height it asks for, and takes no room hidden.
    void aHeaderStandsAboveTheRows()
    {
        ShownList list({item(u"a"_qs)});
        auto* header = new QWidget;
        header->setFixedHeight(60);
        list.view.setHeader(header);
        QCOMPARE(header->parentWidget(), &list.view);
        QCOMPARE(header->geometry().height(), 60);
        QCOMPARE(header->width(), list.view.viewport()->width());
        QCOMPARE(list.view.viewport()->geometry().top(), 60);
        header->hide();
        list.view.placeHeader();
        QCOMPARE(list.view.viewport()->geometry().top(), 0);
    }

    void aQuickButtonReportsItsKeyAndSelectsNothing()
    {
        ShownList list({item(u"a"_qs),
                        withQuick(item(u"b"_qs, u"Proposal: Merge"_qs),
                                  {choice(u"Continue"_qs), choice(u"Park"_qs), choice(u"Stop"_qs),
                                   choice(u"Merge into Beta"_qs, u"Merge → Beta"_qs)})});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        QSignalSpy quick(&list.view, &RowListView::quickChosen);
        const QRect merge = list.view.quickButtonRect(u"row:b"_qs, u"merge"_qs);
        const QRect park = list.view.quickButtonRect(u"row:b"_qs, u"park"_qs);
        QVERIFY(!merge.isEmpty() && !park.isEmpty());
        QVERIFY(list.view.quickButtonRect(u"row:a"_qs, u"park"_qs).isEmpty());
        QVERIFY(list.view.quickButtonRect(u"row:b"_qs, u"Park"_qs).isEmpty());

        const QImage quiet = list.view.viewport()->grab().toImage();
        QTest::mouseMove(list.view.viewport(), merge.center());
        const QImage hovered = list.view.viewport()->grab().toImage();
        QVERIFY(hovered != quiet); // on its row the buttons show as buttons
        QVERIFY(!test::screenshot(list.view, u"RowListView-quick-hover"_qs, QSize(360, 200)).isNull());

        list.click(merge.center());
        list.click(park.center());
        QCOMPARE(quick.size(), 2);
        QCOMPARE(quick.at(0).at(0).toString(), u"row:b"_qs);
        QCOMPARE(quick.at(0).at(1).toString(), u"merge"_qs);
        QCOMPARE(quick.at(1).at(0).toString(), u"row:b"_qs);
        QCOMPARE(quick.at(1).at(1).toString(), u"park"_qs);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);

        // Pressed on one button and let go on another: nothing.
        QTest::mousePress(list.view.viewport(), Qt::LeftButton, {}, merge.center());
        QTest::mouseRelease(list.view.viewport(), Qt::LeftButton, {}, park.center());
        QCOMPARE(quick.size(), 2);
    }

    // Actions stand after the quick choices and report their caption, never a selection.
    void anActionButtonReportsItsCaption()
    {
        ListRow acting = withQuick(item(u"b"_qs, u"Proposal: Park"_qs), parkFirst());
        acting.actions = RowAction::offered(QStringList{u"Reached"_qs, u"Change…"_qs});
        ShownList list({item(u"a"_qs), acting});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        QSignalSpy quick(&list.view, &RowListView::quickChosen);
        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        const QRect reached = list.view.actionButtonRect(u"row:b"_qs, u"Reached"_qs);
        const QRect change = list.view.actionButtonRect(u"row:b"_qs, u"Change…"_qs);
        const QRect park = list.view.quickButtonRect(u"row:b"_qs, u"park"_qs);
        QVERIFY(!reached.isEmpty() && !change.isEmpty() && !park.isEmpty());
        QVERIFY(!reached.intersects(park) && !reached.intersects(change));
        QVERIFY(list.view.actionButtonRect(u"row:a"_qs, u"Reached"_qs).isEmpty());
        list.click(change.center());
        list.click(park.center());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toString(), u"row:b"_qs);
        QCOMPARE(actions.at(0).at(1).toString(), u"Change…"_qs);
        QCOMPARE(quick.size(), 1);
        QCOMPARE(chosen.size(), 0);
        // A row that gains actions grows to hold them.
        const int before = list.view.visualRect(list.view.rows().indexOfKey(u"row:a"_qs)).height();
        ListRow grown = item(u"a"_qs);
        grown.actions = {RowAction::offered(u"Reached"_qs)};
        list.view.rows().setRows({grown, acting});
        QVERIFY(list.view.visualRect(list.view.rows().indexOfKey(u"row:a"_qs)).height() > before);
    }

    // An action that cannot be taken stays in its place: a click on it reports nothing and selects
    // nothing, the pointer on it shows the reason the model holds, and one that can be taken acts.
    void anUnavailableActionShowsWhyAndDoesNothing()
    {
        const QString reason = u"Three projects are in Focus. Take one out first."_qs;
        ListRow row = item(u"a"_qs, u"In Progress"_qs);
        row.actions = {RowAction::unavailable(u"Set Focus"_qs, reason), RowAction::offered(u"Not In Progress"_qs)};
        ShownList list({row, item(u"b"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        QSignalSpy actions(&list.view, &RowListView::actionChosen);
        const QRect off = list.view.actionButtonRect(u"row:a"_qs, u"Set Focus"_qs);
        const QRect on = list.view.actionButtonRect(u"row:a"_qs, u"Not In Progress"_qs);
        QVERIFY(!off.isEmpty() && !on.isEmpty());

        list.click(off.center());
        QTest::mouseDClick(list.view.viewport(), Qt::LeftButton, {}, off.center());
        // Pressed on the one that acts and let go on the other: nothing either.
        QTest::mousePress(list.view.viewport(), Qt::LeftButton, {}, on.center());
        QTest::mouseRelease(list.view.viewport(), Qt::LeftButton, {}, off.center());
        QCOMPARE(actions.size(), 0);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);

        // Assistive technology hears it as unavailable, with the reason.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&list.view);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Description),
                 u"Set Focus, unavailable: "_qs + reason + u"\nNot In Progress"_qs);

        QHelpEvent hover(QEvent::ToolTip, off.center(), list.view.viewport()->mapToGlobal(off.center()));
        QApplication::sendEvent(list.view.viewport(), &hover);
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), reason, 20000);
        QToolTip::hideText();

        list.click(on.center());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(1).toString(), u"Not In Progress"_qs);
        QCOMPARE(chosen.size(), 0);

        // Taken away from the model, the reason goes with it: the action acts again.
        row.actions.front() = RowAction::offered(u"Set Focus"_qs);
        list.view.rows().setRows({row, item(u"b"_qs)});
        list.click(list.view.actionButtonRect(u"row:a"_qs, u"Set Focus"_qs).center());
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(1).at(1).toString(), u"Set Focus"_qs);
    }

    // A quick choice that cannot be taken goes the way of such an action: it reports nothing,
    // selects nothing, says why on hover and reads as unavailable, while the one beside it acts.
    void anUnavailableQuickChoiceShowsWhyAndDoesNothing()
    {
        const QString reason = u"Only the owner can stop it."_qs;
        QuickChoice stop = choice(u"Stop"_qs, reason);
        stop.enabled = false;
        ShownList list({withQuick(item(u"a"_qs), {choice(u"Park"_qs), stop}), item(u"b"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        QSignalSpy quick(&list.view, &RowListView::quickChosen);
        const QRect off = list.view.quickButtonRect(u"row:a"_qs, u"stop"_qs);
        const QRect on = list.view.quickButtonRect(u"row:a"_qs, u"park"_qs);
        QVERIFY(!off.isEmpty() && !on.isEmpty());

        list.click(off.center());
        QCOMPARE(quick.size(), 0);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(list.view.rows().index(0).data(Qt::AccessibleDescriptionRole).toString(),
                 u"Park\nStop, unavailable: "_qs + reason);
        QHelpEvent hover(QEvent::ToolTip, off.center(), list.view.viewport()->mapToGlobal(off.center()));
        QApplication::sendEvent(list.view.viewport(), &hover);
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), reason, 20000);
        QToolTip::hideText();

        list.click(on.center());
        QCOMPARE(quick.size(), 1);
        QCOMPARE(quick.at(0).at(1).toString(), u"park"_qs);
        QCOMPARE(chosen.size(), 0);
    }

    // An action that cannot be taken is fainter than one that can, yet readable on whatever lies
    // behind it: the window, a selected row's fill, in light and dark palettes. With the pointer
    // on the row, the one that can be taken becomes a button; the other stays text.
    void anUnavailableActionIsDrawnDimmedAndReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("selected");
        QTest::newRow("light") << false << false;
        QTest::newRow("light, selected") << false << true;
        QTest::newRow("dark") << true << false;
        QTest::newRow("dark, selected") << true << true;
    }
    void anUnavailableActionIsDrawnDimmedAndReadable()
    {
        QFETCH(bool, dark);
        QFETCH(bool, selected);
        ListRow row = item(u"a"_qs);
        row.actions = {RowAction::offered(u"Not In Progress"_qs), RowAction::unavailable(u"Set Focus"_qs, u"why"_qs)};
        ShownList list({row});
        if (dark) {
            QPalette palette = list.view.palette();
            palette.setColor(QPalette::Window, QColor(32, 35, 38));
            palette.setColor(QPalette::Base, QColor(20, 22, 24));
            palette.setColor(QPalette::Text, QColor(252, 252, 252));
            palette.setColor(QPalette::WindowText, QColor(252, 252, 252));
            list.view.setPalette(palette);
        }
        if (selected)
            list.view.showSelection(u"route:a"_qs);
        drawn();
        const QRect on = list.view.actionButtonRect(u"row:a"_qs, u"Not In Progress"_qs);
        const QRect off = list.view.actionButtonRect(u"row:a"_qs, u"Set Focus"_qs);
        const QRect shown = list.view.visualRect(list.view.rows().indexOfKey(u"row:a"_qs));
        // What lies behind the buttons: the row's own colour right of them.
        const auto behind = [&](const QImage& image) { return image.pixelColor(shown.right() - 4, off.center().y()); };
        // The strongest ink drawn in `rect`: the text's own colour where a stroke covers a pixel.
        const auto contrastIn = [](const QImage& image, const QRect& rect, const QColor& background) {
            double strongest = 1;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    strongest = std::max(strongest, Color::contrast(image.pixelColor(x, y), background));
            return strongest;
        };
        const QImage quiet = list.view.viewport()->grab().toImage();
        const double dimmed = contrastIn(quiet, off, behind(quiet));
        QVERIFY2(dimmed >= 3.0, qPrintable(QString::number(dimmed)));
        QVERIFY2(dimmed < contrastIn(quiet, on, behind(quiet)), qPrintable(QString::number(dimmed)));

        QTest::mouseMove(list.view.viewport(), on.center()); // a move to where the pointer was is no move
        QTest::mouseMove(list.view.viewport(), off.center());
        drawn();
        const QImage hovered = list.view.viewport()->grab().toImage();
        const QPoint corner(2, 2); // inside the button shape, clear of its text
        QVERIFY(hovered.pixelColor(on.topLeft() + corner) != behind(hovered));
        QCOMPARE(hovered.pixelColor(off.topLeft() + corner), behind(hovered));
        QVERIFY(contrastIn(hovered, off, behind(hovered)) >= 3.0);
    }

    void aShownSelectionIsNotReportedAndWaitsForItsRow()
    {
        ShownList list({item(u"a"_qs), item(u"b"_qs)});
        QSignalSpy chosen(&list.view, &RowListView::routeChosen);
        list.view.showSelection(u"route:b"_qs);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:b"_qs));
        list.view.showSelection(u"route:c"_qs);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);
        list.view.rows().setRows({item(u"a"_qs), item(u"b"_qs), item(u"c"_qs)});
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:c"_qs));
        list.view.showSelection(std::nullopt);
        QCOMPARE(list.view.selectedRoute(), std::nullopt);
        QCOMPARE(chosen.size(), 0);
    }

    void scrollAndSelectionSurviveUpdates()
    {
        std::vector<ListRow> rows;
        for (int at = 0; at < 60; ++at)
            rows.push_back(item(u"p%1"_qs.arg(at, 2, 10, QChar(u'0')), u"subtitle"_qs));
        ShownList list(rows, 300);
        list.view.showSelection(u"route:p40"_qs);
        QScrollBar* bar = list.view.verticalScrollBar();
        QVERIFY(bar->maximum() > 1000);
        bar->setValue(bar->maximum() - 200);
        const int scrolled = bar->value();

        list.view.rows().setRows(rows); // nothing changed
        rows[41].subtitle = u"changed"_qs;
        rows.push_back(item(u"p60"_qs));
        rows.erase(rows.begin() + 59);
        list.view.rows().setRows(rows);
        QCoreApplication::processEvents(); // the delayed layout
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:p40"_qs));
        QCOMPARE(list.view.currentIndex(), list.view.rows().indexOfKey(u"row:p40"_qs));
    }

    // Each row keeps the height it was measured at until it changes: however the rows came to be
    // (replaced, moved, inserted, removed, at another width), each one stands where and as tall
    // as in a list that shows the same rows afresh, and the scroll position and the selection
    // stay.
    void rowsStandAsInAListShownAfresh_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"one row grows", "one row shrinks", "a moved row changes", "every row moves",
                                   "rows come and go", "the list narrows"})
            QTest::newRow(change) << QString::fromUtf8(change);
    }
    void rowsStandAsInAListShownAfresh()
    {
        QFETCH(QString, change);
        const QString twoLines =
            u"a rather long subtitle that cannot fit on one line of this row, so it takes a second one"_qs;
        std::vector<ListRow> rows;
        for (int at = 0; at < 40; ++at)
            rows.push_back(item(u"p%1"_qs.arg(at, 2, 10, QChar(u'0')), at % 3 ? u"short"_qs : twoLines));
        ShownList list(rows, 300);
        list.view.showSelection(u"route:p30"_qs);
        QScrollBar* bar = list.view.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        int width = 360;

        if (change == u"one row grows") {
            rows[4].subtitle = twoLines;
            QVERIFY(list.view.rows().replaceRow(rows[4]));
        } else if (change == u"one row shrinks") {
            rows[3].subtitle = u"short"_qs;
            QVERIFY(list.view.rows().replaceRow(rows[3]));
        } else if (change == u"a moved row changes") {
            rows[6].subtitle = u"short"_qs;
            std::rotate(rows.begin() + 2, rows.begin() + 6, rows.begin() + 7);
            list.view.rows().setRows(rows);
        } else if (change == u"every row moves") {
            std::reverse(rows.begin(), rows.end());
            rows[10].subtitle = twoLines + u" again"_qs;
            list.view.rows().setRows(rows);
        } else if (change == u"rows come and go") {
            rows.erase(rows.begin() + 1, rows.begin() + 4);
            rows.insert(rows.begin() + 5, item(u"new"_qs, twoLines));
            rows[8].subtitle = twoLines;
            list.view.rows().setRows(rows);
        } else {
            width = 240;
            list.view.resize(width, 300);
            QCoreApplication::processEvents();
            rows[4].subtitle = twoLines;
            QVERIFY(list.view.rows().replaceRow(rows[4]));
        }
        QCoreApplication::processEvents(); // the delayed layout

        ShownList fresh(rows, 300);
        fresh.view.resize(width, 300);
        QCoreApplication::processEvents();
        for (const ListRow& row : rows) {
            const QRect shown = list.view.visualRect(list.view.rows().indexOfKey(row.key));
            const QRect afresh = fresh.view.visualRect(fresh.view.rows().indexOfKey(row.key));
            QCOMPARE(shown.height(), afresh.height());
            QCOMPARE(shown.top() + bar->value(), afresh.top() + fresh.view.verticalScrollBar()->value());
        }
        if (change != u"the list narrows")
            QCOMPARE(bar->value(), scrolled);
        QCOMPARE(list.view.selectedRoute(), std::optional<QString>(u"route:p30"_qs));
    }

    // After one row changed height, the list on screen is what a list showing the same rows
    // afresh shows: the rows above the change stay as drawn, the others are drawn again.
    void theScreenShowsWhatAFreshListShows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("a row in sight") << 3 << 0;
        QTest::newRow("the first row") << 0 << 0;
        QTest::newRow("a row below the rows in sight") << 30 << 0;
        QTest::newRow("a row above them") << 2 << 400;
        QTest::newRow("the last row") << 39 << 100000;
    }
    void theScreenShowsWhatAFreshListShows()
    {
        QFETCH(int, row);
        QFETCH(int, scrolled);
        std::vector<ListRow> rows;
        for (int at = 0; at < 40; ++at)
            rows.push_back(item(u"p%1"_qs.arg(at, 2, 10, QChar(u'0')), u"short"_qs));
        ShownList list(rows, 300);
        list.view.verticalScrollBar()->setValue(scrolled);
        // The scroll bar came: the rows are laid out at the new width once the view places one of
        // them, which it does first for a layout still waiting.
        QCoreApplication::sendPostedEvents();
        QVERIFY(list.view.visualRect(list.view.rows().indexOfKey(u"row:p00"_qs)).isValid());
        rows[size_t(row)].subtitle =
            u"a rather long subtitle that cannot fit on one line of this row, so it takes a second one"_qs;
        QVERIFY(list.view.rows().replaceRow(rows[size_t(row)]));
        drawn();
        const QImage shown = onScreen(list.view); // before another window takes the focus

        ShownList fresh(rows, 300);
        QCoreApplication::sendPostedEvents();
        QVERIFY(fresh.view.visualRect(fresh.view.rows().indexOfKey(u"row:p00"_qs)).isValid());
        fresh.view.verticalScrollBar()->setValue(list.view.verticalScrollBar()->value());
        drawn();
        QCOMPARE(fresh.view.verticalScrollBar()->value(), list.view.verticalScrollBar()->value());
        QCOMPARE(shown, onScreen(fresh.view));
    }

    // A larger text size makes every row taller, also after the heights were measured once.
    void aNewTextSizeLaysTheRowsOutAgain()
    {
        ShownList list({item(u"a"_qs, u"first"_qs), item(u"b"_qs, u"second"_qs)});
        const int before = list.view.visualRect(list.view.rows().indexOfKey(u"row:b"_qs)).top();
        Typography::apply(&list.view, 1.5);
        QCoreApplication::processEvents(); // the delayed layout
        QVERIFY(list.view.visualRect(list.view.rows().indexOfKey(u"row:b"_qs)).top() > before);
    }

    // A replaced row whose new text takes the same room leaves the others where they are; one
    // that grows pushes the rows below it down.
    void aReplacedRowMovesTheOthersOnlyWhenItsHeightChanges_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("grows");
        QTest::newRow("another short subtitle") << u"another"_qs << false;
        QTest::newRow("a subtitle on two lines")
            << u"a rather long subtitle that cannot fit on one line of this row, so it takes a second one"_qs << true;
    }
    void aReplacedRowMovesTheOthersOnlyWhenItsHeightChanges()
    {
        QFETCH(QString, subtitle);
        QFETCH(bool, grows);
        ShownList list({item(u"a"_qs, u"first"_qs), item(u"b"_qs, u"second"_qs), item(u"c"_qs, u"third"_qs),
                        item(u"d"_qs, u"fourth"_qs)});
        const QRect below = list.view.visualRect(list.view.rows().indexOfKey(u"row:c"_qs));
        const QRect replaced = list.view.visualRect(list.view.rows().indexOfKey(u"row:b"_qs));
        QVERIFY(list.view.rows().replaceRow(item(u"b"_qs, subtitle)));
        QVERIFY(!list.view.rows().replaceRow(item(u"gone"_qs)));
        QVERIFY(test::handleQueuedCalls(&list.view)); // a delayed layout, if any, runs as the view places a row
        const QRect now = list.view.visualRect(list.view.rows().indexOfKey(u"row:b"_qs));
        QCOMPARE(now.height() > replaced.height(), grows);
        QCOMPARE(list.view.visualRect(list.view.rows().indexOfKey(u"row:c"_qs)).top(),
                 below.top() + now.height() - replaced.height());
        QCOMPARE(list.view.rows().rowAt(1).subtitle, subtitle);
    }
};

TAVRIN_TEST(RowListViewTest)

#include "RowListViewTest.moc"
