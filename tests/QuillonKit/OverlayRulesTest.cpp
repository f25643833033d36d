/*
 * Checks the overlay's fixed rules: where the button and the menu are placed, what badges and rows
 * say in English and German, and which layers show in which state. The geometry and text functions
 * are mostly called directly with plain values, while placement, language and layers go through a
 * model built by the rig. Expected numbers in the tables are worked out by hand from the button's
 * half size of 28 and the margins around it. Texts follow the default locale unless a language is
 * pinned, so tests set the locale before they ask for a text.
 */
#include "QuillonKit/Overlay/OverlayGeometry.h"
#include "QuillonKit/Overlay/OverlayTexts.h"
#include "QuillonKit/QVNL10n.h"
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
namespace geo = tavrin::quillon::overlayGeometry;

// Lets the data tables below carry these enums in typed columns. The macro has to stand outside
// any namespace, so it cannot move into the anonymous one.
Q_DECLARE_METATYPE(geo::Horizontal)
Q_DECLARE_METATYPE(geo::Vertical)

namespace {

// Reduces the rows to their labels in menu order, so that a whole menu can be compared or printed
// as one list.
QStringList labels(const std::vector<OverlayMenuRow>& rows)
{
    QStringList out;
    for (const OverlayMenuRow& row : rows)
        out << row.label;
    return out;
}

} // namespace

class OverlayRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    void cleanup() { endOverlayTest(); }

    void theButtonStartsWhereAlignmentAndInsetsSay_data()
    {
        QTest::addColumn<geo::Horizontal>("horizontal");
        QTest::addColumn<geo::Vertical>("vertical");
        QTest::addColumn<QPointF>("expected");
        // The centre lies inset plus 28 away from the edge it is aligned to: 800 - 16 - 28 = 756
        // across and 600 - 100 - 28 = 472 down. For top leading the same sums give 16 + 28 = 44
        // and 100 + 28 = 128.
        QTest::newRow("bottom trailing") << geo::Horizontal::trailing << geo::Vertical::bottom << QPointF(756, 472);
        QTest::newRow("top leading") << geo::Horizontal::leading << geo::Vertical::top << QPointF(44, 128);
        QTest::newRow("centred ignores the insets")
            << geo::Horizontal::centre << geo::Vertical::centre << QPointF(400, 300);
        QTest::newRow("top trailing") << geo::Horizontal::trailing << geo::Vertical::top << QPointF(756, 128);
    }
    void theButtonStartsWhereAlignmentAndInsetsSay()
    {
        QFETCH(geo::Horizontal, horizontal);
        QFETCH(geo::Vertical, vertical);
        QFETCH(QPointF, expected);
        OverlayOptions options;
        options.horizontal = horizontal;
        options.vertical = vertical;
        options.insets = {100, 16, 100, 16};
        OverlayRig rig(options);
        // The overlay's size first reaches the placement through this call, so position(), which
        // is optional, is read only afterwards.
        QCOMPARE(rig.model->placement().shownCenter(QSizeF(800, 600)), expected);
        QCOMPARE(rig.model->placement().position(), std::optional<QPointF>(expected));
    }

    void clampingKeepsTheButtonInside_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("inside stays") << QPointF(300, 200) << QRectF(0, 0, 800, 600) << QPointF(300, 200);
        // The centre stays 28 away from each edge, which keeps the whole button inside: 800 - 28 =
        // 772 and 600 - 28 = 572.
        QTest::newRow("past the right and bottom") << QPointF(900, 700) << QRectF(0, 0, 800, 600) << QPointF(772, 572);
        QTest::newRow("past the left and top") << QPointF(-50, -3) << QRectF(0, 0, 800, 600) << QPointF(28, 28);
        // The area is narrower than the button's 56, so the bounds cross: 28 from the left, but 40
        // - 28 = 12 from the right. The left bound wins, and x becomes 28 although 35 lies inside
        // the area.
        QTest::newRow("40 wide pins x to 28") << QPointF(35, 100) << QRectF(0, 0, 40, 600) << QPointF(28, 100);
        // The bounds count from the area's own corner, not from zero: 100 + 28 = 128 and 50 + 28 =
        // 78.
        QTest::newRow("offset area") << QPointF(0, 0) << QRectF(100, 50, 200, 200) << QPointF(128, 78);
    }
    void clampingKeepsTheButtonInside()
    {
        QFETCH(QPointF, point);
        QFETCH(QRectF, area);
        QFETCH(QPointF, expected);
        QCOMPARE(geo::clamped(point, area), expected);
    }

    void aShrunkOverlayMovesTheShownButtonButKeepsItsSpot()
    {
        OverlayRig rig;
        const QPointF first = rig.model->placement().shownCenter(QSizeF(800, 600));
        // 400 - 28 = 372 and 300 - 28 = 272. Only the shown point is clamped; if it were stored,
        // the button would stay there when the overlay grows back.
        QCOMPARE(rig.model->placement().shownCenter(QSizeF(400, 300)), QPointF(372, 272));
        QCOMPARE(rig.model->placement().shownCenter(QSizeF(800, 600)), first);
    }

    void aDragMovesTheButtonAndEndsInsideTheReach()
    {
        OverlayRig rig;
        const QSizeF size(800, 600);
        const QPointF start = rig.model->placement().shownCenter(size);
        rig.model->placement().dragMoved(QPointF(-100, -50));
        QCOMPARE(rig.model->placement().shownCenter(size), start + QPointF(-100, -50));
        // The final translation counts from the drag's start and replaces the earlier (-100, -50).
        // If both were added, y would end 10 above the start, which is at most 572, and could not
        // reach the expected 572. x runs far past the left edge and stops at 28.
        rig.model->placement().dragEnded(QPointF(-2000, 40), QRectF(QPointF(0, 0), size));
        // The offset has to return to zero once the spot is stored, or it would be added to the
        // new spot again.
        QCOMPARE(rig.model->placement().dragOffset(), QPointF(0, 0));
        QCOMPARE(rig.model->placement().shownCenter(size), QPointF(28, 572));
    }

    void theMenuOpensTowardsTheLargerHalf_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("above");
        QTest::addColumn<double>("edge");
        QTest::addColumn<double>("maxHeight");
        // In the right half the menu lines up with the button's right side: 756 + 28 - 280 = 504.
        // It opens above, 36 from the centre, so edge is 472 - 36 = 436, and a margin of 8 leaves
        // 428 for the height.
        QTest::newRow("lower right") << QPointF(756, 472) << QSizeF(800, 600) << 504.0 << 280.0 << true << 436.0
                                     << 428.0;
        // In the left half it lines up with the button's left side: 44 - 28 = 16. Below the
        // button, edge is 100 + 36 = 136, and 600 - 136 - 8 = 456 is left.
        QTest::newRow("upper left") << QPointF(44, 100) << QSizeF(800, 600) << 16.0 << 280.0 << false << 136.0 << 456.0;
        // The two middles fall differently: x = 400 of 800 already counts as right, while y = 300
        // of 600 in the next row still counts as upper and opens downwards.
        QTest::newRow("x at the middle is the right half")
            << QPointF(400, 100) << QSizeF(800, 600) << 148.0 << 280.0 << false << 136.0 << 456.0;
        QTest::newRow("y at the middle is the upper half")
            << QPointF(44, 300) << QSizeF(800, 600) << 16.0 << 280.0 << false << 336.0 << 256.0;
        // The width is the overlay's less 8 on each side, 250 - 16 = 234. Lining up on the right
        // would give 200 + 28 - 234 = -6, so left is held at 8.
        QTest::newRow("narrow overlay") << QPointF(200, 500) << QSizeF(250, 600) << 8.0 << 234.0 << true << 464.0
                                        << 456.0;
        // Lining up on the left would give 100 - 28 = 72, but 280 wide fits only up to 300 - 280 -
        // 8 = 12. Above the button just 34 - 8 = 26 is free, so the minimum height of 120 applies
        // and the menu may reach past the overlay.
        QTest::newRow("little room below keeps 120")
            << QPointF(100, 70) << QSizeF(300, 100) << 12.0 << 280.0 << true << 34.0 << 120.0;
        // The same minimum downwards: 100 - 76 - 8 = 16 is free, and 120 is kept.
        QTest::newRow("near the top keeps 120")
            << QPointF(500, 40) << QSizeF(800, 100) << 248.0 << 280.0 << false << 76.0 << 120.0;
    }
    void theMenuOpensTowardsTheLargerHalf()
    {
        QFETCH(QPointF, centre);
        QFETCH(QSizeF, size);
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(bool, above);
        QFETCH(double, edge);
        QFETCH(double, maxHeight);
        const geo::MenuPlacement placement = geo::menuPlacement(centre, size);
        QCOMPARE(placement.left, left);
        QCOMPARE(placement.width, width);
        QCOMPARE(placement.above, above);
        // edge is the side of the menu that faces the button: its bottom when above is true, its
        // top otherwise.
        QCOMPARE(placement.edge, edge);
        QCOMPARE(placement.maxHeight, maxHeight);
    }

    void badgesAndLabelsSayTheCounts_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("crashRow");
        QTest::addColumn<QString>("messagesRow");
        QTest::newRow("one") << false << qint64(1) << u"1"_qs << u"Send 1 cached crash"_qs << u"Messages (1)"_qs;
        QTest::newRow("nine") << false << qint64(9) << u"9"_qs << u"Send 9 cached crashes"_qs << u"Messages (9)"_qs;
        // The badge stops at 9 and shows "9+" from 10 on, while the menu rows keep the exact
        // number. A count of 1 has its own wording for crashes in both languages.
        QTest::newRow("twelve") << false << qint64(12) << u"9+"_qs << u"Send 12 cached crashes"_qs
                                << u"Messages (12)"_qs;
        QTest::newRow("eins") << true << qint64(1) << u"1"_qs << u"1 Absturz senden"_qs << u"Nachrichten (1)"_qs;
        QTest::newRow("zehn") << true << qint64(10) << u"9+"_qs << u"10 Abstürze senden"_qs << u"Nachrichten (10)"_qs;
    }
    void badgesAndLabelsSayTheCounts()
    {
        QFETCH(bool, german);
        QFETCH(qint64, count);
        QFETCH(QString, badge);
        QFETCH(QString, crashRow);
        QFETCH(QString, messagesRow);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        QCOMPARE(overlayTexts::badgeText(count), badge);
        overlayTexts::MenuFacts facts;
        facts.crashCount = count;
        facts.unreadCount = count;
        const QStringList rows = labels(overlayTexts::menuRows(facts));
        QVERIFY2(rows.contains(crashRow), qPrintable(rows.join(u'|')));
        QVERIFY2(rows.contains(messagesRow), qPrintable(rows.join(u'|')));
    }

    void taskProgressAndLiveLinkTexts_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("progress");
        QTest::newRow("under way") << false << qint64(1) << qint64(3) << u"Tasks: 1 of 3 done"_qs;
        QTest::newRow("all done") << false << qint64(3) << qint64(3) << u"✓ All done"_qs;
        // Completed can exceed the total, so anything from the total upwards reads as all done and
        // "4 of 3" is not shown.
        QTest::newRow("more than all") << false << qint64(4) << qint64(3) << u"✓ All done"_qs;
        QTest::newRow("unterwegs") << true << qint64(0) << qint64(2) << u"Aufgaben: 0 von 2 erledigt"_qs;
        QTest::newRow("fertig") << true << qint64(2) << qint64(2) << u"✓ Alle erledigt"_qs;
    }
    void taskProgressAndLiveLinkTexts()
    {
        QFETCH(bool, german);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(QString, progress);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        QCOMPARE(overlayTexts::taskProgress(done, total), progress);
    }

    void theLiveLinkRowSaysItsState_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("label");
        QTest::newRow("off") << false << false << false << u"Connect to Claude"_qs;
        QTest::newRow("connected") << false << true << true << u"Disconnect from Claude"_qs;
        QTest::newRow("connecting") << false << true << false << u"Disconnect from Claude (connecting …)"_qs;
        // While the link is off the connected flag has no say: it is true here, and the row still
        // offers to connect.
        QTest::newRow("aus") << true << false << true << u"Mit Claude verbinden"_qs;
        QTest::newRow("verbindet") << true << true << false << u"Von Claude trennen (verbindet …)"_qs;
    }
    void theLiveLinkRowSaysItsState()
    {
        QFETCH(bool, german);
        QFETCH(bool, on);
        QFETCH(bool, connected);
        QFETCH(QString, label);
        QLocale::setDefault(QLocale(german ? QLocale::German : QLocale::English));
        QCOMPARE(overlayTexts::liveLinkLabel(on, connected), label);
    }

    void theMenuOffersRowsByWhatThereIs_data()
    {
        QTest::addColumn<bool>("tasks");
        QTest::addColumn<bool>("live");
        QTest::addColumn<qint64>("crashes");
        QTest::addColumn<bool>("dashboard");
        QTest::addColumn<QStringList>("expected");
        // These rows appear whatever the facts are; the optional ones go between the two lists.
        // With no unread news "Messages" carries no number.
        const QStringList always{u"Report Bug"_qs, u"Speak the bug"_qs, u"Feedback"_qs};
        const QStringList tail{u"My Retests"_qs, u"My Bugs"_qs, u"My money"_qs, u"Messages"_qs, u"End Session"_qs};
        QTest::newRow("nothing extra") << false << false << qint64(0) << false << always + tail;
        // An offered live link brings two rows, sending and connecting. The 3 in the checklist row
        // comes from checklistOpen.
        QTest::newRow("everything") << true << true << qint64(2) << true
                                    << always
                + QStringList{u"What to test (3)"_qs, u"Send to Claude"_qs, u"Connect to Claude"_qs,
                              u"Send 2 cached crashes"_qs, u"My Workboard"_qs}
                + tail;
        QTest::newRow("dashboard only") << false << false << qint64(0) << true
                                        << always + QStringList{u"My Workboard"_qs} + tail;
    }
    void theMenuOffersRowsByWhatThereIs()
    {
        QFETCH(bool, tasks);
        QFETCH(bool, live);
        QFETCH(qint64, crashes);
        QFETCH(bool, dashboard);
        QFETCH(QStringList, expected);
        overlayTexts::MenuFacts facts;
        facts.checklistHasTasks = tasks;
        // Set in each row, also where there are no tasks, since an open number alone must not
        // bring up the checklist row.
        facts.checklistOpen = 3;
        facts.liveLinkOffered = live;
        facts.crashCount = crashes;
        facts.dashboard = dashboard;
        const std::vector<OverlayMenuRow> rows = overlayTexts::menuRows(facts);
        QCOMPARE(labels(rows), expected);
        // A divider belongs to each row but the last. The comparison above has already shown that
        // the list is not empty, which back() and end() - 1 rely on.
        QVERIFY(!rows.back().divider);
        QVERIFY(std::all_of(rows.begin(), rows.end() - 1, [](const OverlayMenuRow& row) { return row.divider; }));
    }

    void theOverlaysLanguageIsPinnedForTheKit_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QString>("label");
        QTest::newRow("German") << int(QVNLanguage::de) << u"Bug melden"_qs;
        QTest::newRow("English") << int(QVNLanguage::en) << u"Report Bug"_qs;
        // -1 leaves options.language unset, so the label follows the default locale.
        QTest::newRow("the application's") << -1 << u"Report Bug"_qs;
    }
    void theOverlaysLanguageIsPinnedForTheKit()
    {
        QFETCH(int, pin);
        QFETCH(QString, label);
        // The locale is set against the pin: German under the English pin, English under the
        // German one. Without that, the right label could come from the locale and prove nothing.
        QLocale::setDefault(QLocale(pin == int(QVNLanguage::en) ? QLocale::German : QLocale::English));
        OverlayOptions options;
        if (pin >= 0)
            options.language = QVNLanguage(pin);
        OverlayRig rig(options);
        QCOMPARE(rig.model->menuRows().front().label, label);
        // The pin is not part of the rig and would outlast it. If the comparison above fails and
        // returns early, cleanup() does this reset.
        QVNL10n::pinned().reset();
    }

    void layersShowByChromeAccessAndMenu_data()
    {
        QTest::addColumn<bool>("hides");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ready, closed") << false << true << false << u"button checklist notice hint"_qs;
        // The open menu takes the place of the checklist panel, but the button, the notice and the
        // hint stay.
        QTest::newRow("ready, menu open") << false << true << true << u"menu button notice hint"_qs;
        QTest::newRow("capturing") << true << true << false << QString();
        // Of these layers the hint alone does without access; hiding the chrome takes it away as
        // well, as the last row shows.
        QTest::newRow("not ready") << false << false << false << u"hint"_qs;
        QTest::newRow("not ready, capturing") << true << false << false << QString();
    }
    void layersShowByChromeAccessAndMenu()
    {
        QFETCH(bool, hides);
        QFETCH(bool, ready);
        QFETCH(bool, expanded);
        QFETCH(QString, shown);
        OverlayRig rig;
        // The panel is chosen before the menu is opened, because choosing a row closes the menu.
        rig.model->choose(OverlayAction::checklist);
        rig.afterRow();
        rig.model->show(u"hello"_qs);
        rig.model->setActionHint(u"Claude is tapping"_qs);
        if (expanded)
            rig.model->shortcutToggleMenu();
        // Access and chrome change only after all layers have been put up, so an absent layer was
        // hidden by them and not simply never shown.
        rig.setReady(ready);
        rig.model->setHidesChrome(hides);
        // The names are gathered in this fixed order, so the words in the shown column have to
        // follow it.
        QStringList layers;
        if (rig.model->layers().showsMenu())
            layers << u"menu"_qs;
        if (rig.model->layers().showsButton())
            layers << u"button"_qs;
        if (rig.model->layers().showsChecklist())
            layers << u"checklist"_qs;
        if (rig.model->layers().showsNotice())
            layers << u"notice"_qs;
        if (rig.model->layers().showsHint())
            layers << u"hint"_qs;
        QCOMPARE(layers.join(u' '), shown);
    }
};

TAVRIN_TEST(OverlayRulesTest)
#include "OverlayRulesTest.moc"
