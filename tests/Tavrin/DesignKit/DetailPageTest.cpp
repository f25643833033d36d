/*
 * Builds pages, headings, lines and paragraphs directly and checks their geometry, wrapping and
 * buttons through their child widgets. Children are found by object name ("when", "title", "meta",
 * "text", "note") or by type, so renaming one in the kit breaks these lookups. Cases that read
 * positions show the widget at a set size first, while the wrapping cases ask heightForWidth and
 * need no window. The check that a label and an action are both needed for a button runs as a data
 * table over headings and lines.
 */
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/RelativeWhen.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

class DetailPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFrameStacksWhenTitleAndMeta()
    {
        DetailPage withMeta(u"booted"_qs, u"iPhone 16"_qs, u"iOS 18.2"_qs, new QLabel(u"body"_qs));
        DetailPage withoutMeta(QString(), u"iPhone 16"_qs, std::nullopt, new QLabel(u"body"_qs));
        withMeta.resize(500, 400);
        withoutMeta.resize(500, 400);
        // Showing the pages makes their layouts run; before that the children have no final
        // position or height to compare.
        withMeta.show();
        withoutMeta.show();
        QVERIFY(withMeta.findChild<QLabel*>(u"meta"_qs));
        // A nullopt meta creates no label at all, unlike the empty "when" text, which still gets
        // one.
        QVERIFY(!withoutMeta.findChild<QLabel*>(u"meta"_qs));

        // An empty "when" keeps its place above the title.
        auto* when = withoutMeta.findChild<QLabel*>(u"when"_qs);
        auto* title = withoutMeta.findChild<QLabel*>(u"title"_qs);
        QVERIFY(when->height() > 0);
        // QRect::bottom() is top + height - 1, so the 1 steps to the first free pixel and 22 is
        // the gap. A "when" label at y 0 with height 16 ends at 15, which puts the title at 38.
        QCOMPARE(title->y(), when->geometry().bottom() + 1 + 22);
        QCOMPARE(withMeta.findChild<QLabel*>(u"title"_qs)->y(), title->y());
        QVERIFY(title->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(!(when->textInteractionFlags() & Qt::TextSelectableByMouse));
    }

    void headingOffersItsActionOnlyWithLabelAndAction_data()
    {
        QTest::addColumn<std::optional<QString>>("trailing");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("button");
        QTest::newRow("both") << std::optional<QString>(u"Refresh"_qs) << true << true;
        QTest::newRow("label only") << std::optional<QString>(u"Refresh"_qs) << false << false;
        // An action without a label gives no button, just like a label without an action.
        QTest::newRow("action only") << std::optional<QString>() << true << false;
    }
    void headingOffersItsActionOnlyWithLabelAndAction()
    {
        QFETCH(std::optional<QString>, trailing);
        QFETCH(bool, withAction);
        QFETCH(bool, button);
        // The callbacks hold this counter by reference, so it is declared before the widgets that
        // keep them.
        int runs = 0;
        PageHeading heading(u"Processes"_qs, trailing,
                            withAction ? std::function<void()>([&runs] { ++runs; }) : nullptr);
        auto* shown = heading.findChild<QPushButton*>();
        QCOMPARE(shown != nullptr, button);
        // The comparison above leaves the test when it fails, so here a button exists exactly in
        // the "both" row, and one click must run the action once.
        if (shown) {
            QTest::mouseClick(shown, Qt::LeftButton);
            QCOMPARE(runs, 1);
        }

        // PageLine has to follow the same rule as PageHeading. Here it is enough that the button
        // exists; it is not clicked.
        PageLine line({u"text"_qs, u"3 GB"_qs, false, trailing,
                       withAction ? std::function<void()>([&runs] { ++runs; }) : nullptr});
        QCOMPARE(line.findChild<QPushButton*>() != nullptr, button);
    }

    void aLongMonospacedLineStopsAtTwoLinesAndKeepsItsNote()
    {
        // 25 + 12 * 22 = 289 characters without a space. On two lines of a 420 pixel column that
        // would leave under 3 pixels for each, so the text has to be cut.
        const QString path = u"/Users/someone/Developer/"_qs + QString(u"very-long-folder-name/"_qs).repeated(12);
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        auto* line = new PageLine({path, u"12 GB"_qs, true, u"Reveal"_qs, [] {}});
        layout->addWidget(line);
        // The stretch takes the spare height; without it the line could be made taller than its
        // text needs and the height checks would say nothing.
        layout->addStretch(1);
        column.resize(420, 300);
        column.show();
        auto* text = line->findChild<KitLabel*>(u"text"_qs);
        auto* note = line->findChild<QLabel*>(u"note"_qs);
        const int lineHeight = text->fontMetrics().lineSpacing();
        QVERIFY(text->height() > lineHeight);
        // Two pixels of slack are allowed over two line spacings, far less than a third line would
        // add.
        QVERIFY(text->height() <= 2 * lineHeight + 2);
        QVERIFY(note->isVisible());
        // The long text must give way to the note and the button: both have to end inside the
        // line's own width.
        QVERIFY(note->geometry().right() <= line->width());
        QVERIFY(line->findChild<QPushButton*>()->geometry().right() <= line->width());
    }

    void proseGrowsInsteadOfCutting()
    {
        // The label is put under no parent here, so the unique_ptr deletes it.
        std::unique_ptr<KitLabel> paragraph(prose(QString(u"A paragraph that explains the page. "_qs).repeated(20)));
        QVERIFY(paragraph->wordWrap());
        QVERIFY(paragraph->heightForWidth(200) > 4 * paragraph->fontMetrics().height());
        // Twenty sentences need more lines at 200 pixels than at 600, so the height must follow
        // the width.
        QVERIFY(paragraph->heightForWidth(200) > paragraph->heightForWidth(600));
    }

    void relativeWhenKeepsThePrefixAsGiven()
    {
        // A fixed "now" is passed in, so the wording does not depend on the clock when the test
        // runs.
        const QDateTime now(QDate(2025, 6, 2), QTime(10, 0), Qt::LocalTime);
        QCOMPARE(relativeWhen(u"measured "_qs, now.addSecs(-120), now), u"measured 2 minutes ago"_qs);
        QCOMPARE(relativeWhen(u"last used "_qs, now.addDays(-1), now), u"last used yesterday"_qs);
        // No space is added between prefix and time; a caller that wants one ends the prefix with
        // it.
        QCOMPARE(relativeWhen(u"counted"_qs, now.addDays(-1), now), u"countedyesterday"_qs);
    }

    void anEmptyLineWrapsItsMessage()
    {
        EmptyLine line(QString(u"Nothing on Continue yet. "_qs).repeated(8), u"play"_qs);
        // Without a name findChild returns the first QLabel it meets, so this relies on the
        // message being that label.
        auto* message = line.findChild<QLabel*>();
        QVERIFY(message->wordWrap());
        QVERIFY(line.heightForWidth(240) > line.heightForWidth(900));
    }
};

TAVRIN_TEST(DetailPageTest)

#include "DetailPageTest.moc"
