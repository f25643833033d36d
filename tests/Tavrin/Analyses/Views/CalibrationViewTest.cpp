/*
 * Drives the pair-picking page through whole rounds and checks both what it shows and what reaches
 * the calibration store. The fixture fills a store with projects of known scores and opens the
 * page on it. A pick moves the page on at once, but its comparison is recorded later, so the tests
 * poll the recorded count instead of reading it straight away. The fifteenth comparison is the
 * mark at which anchors appear; one test reaches it over two rounds, another within a single one.
 */
#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/Analyses/CalibrationStore.h"
#include "Tavrin/Analyses/Views/PairCard.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/FindButton.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// A store with the calibration slice over `count` described projects /work/p0 … scored 0, 10, 20 …
struct CalibrationViewFixture {
    test::StoreFixture store;
    CalibrationStore& calibration;

    // Only the first `scored` projects get an impact score; the others have a report but no score.
    // With count 5 and scored 1, p0 holds 0 and p1 to p4 hold none, which leaves nothing to pair.
    explicit CalibrationViewFixture(int count, int scored) : calibration(store.store().attach<CalibrationStore>())
    {
        // The path is the same for every test here, so comparisons left by an earlier one would
        // otherwise count in this one.
        QFile::remove(TasteCalibration::defaultPath());
        std::vector<FolderCache> rows;
        for (int i = 0; i < count; ++i) {
            WibbeltData data;
            data.report = ReEntryReport{};
            data.report->vision = QStringLiteral("What p%1 is for").arg(i);
            if (i < scored)
                data.scoring.impact = 10 * i;
            rows.push_back(
                {QUuid::createUuid(), QStringLiteral("p%1").arg(i), QStringLiteral("/work/p%1").arg(i), data, true});
        }
        store.store().setCachedFolders(rows);
    }
    // A save still running would write into the next test's file.
    ~CalibrationViewFixture()
    {
        QVERIFY(QTest::qWaitFor([this] { return !calibration.busy(); }, 5000));
    }
    // The page, shown and past its first round.
    std::unique_ptr<CalibrationView> openPage()
    {
        auto page = std::make_unique<CalibrationView>(store.store());
        page->show();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Without this wait the checks could run before the first round is ready.
        store.await(page->appear());
        return page;
    }
    // Gives 0 both when no calibration is there and when it has no comparisons, so a 0 alone does
    // not tell the two apart.
    size_t recorded() const { return calibration.taste() ? calibration.taste()->comparisons.size() : 0; }
};

} // namespace

class CalibrationViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRoundOfPicksAndSkips()
    {
        CalibrationViewFixture f(8, 8);
        auto page = f.openPage();
        QCOMPARE(int(page->pairs().size()), 15);
        QVERIFY(!page->showsResult());
        QCOMPARE(page->progressText(), QString("1 of 15"));
        // The pair holds project paths while a card shows the last part only: /work/p3 becomes p3.
        const auto [left, right] = page->pairs().front();
        auto cards = page->findChildren<PairCard*>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->name(), left.section('/', -1));
        QCOMPARE(cards.at(0)->line(), "What " + left.section('/', -1) + " is for");
        QVERIFY(!test::screenshot(*page, "calibration-pair", QSize(800, 520)).isNull());
        QTest::keyClick(page.get(), Qt::Key_Left);
        QTRY_COMPARE(f.recorded(), size_t(1));
        QCOMPARE(f.calibration.taste()->comparisons.front().winner, left);
        QTest::keyClick(page.get(), Qt::Key_Space);
        // The index counts from 0 and moves for a pick and a skip alike: Left and Space bring it
        // to 2, with one comparison recorded.
        QCOMPARE(page->index(), 2);
        QCOMPARE(f.recorded(), size_t(1));
        QTest::mouseClick(cards.at(1), Qt::LeftButton);
        QTRY_COMPARE(f.recorded(), size_t(2));
        QCOMPARE(f.calibration.taste()->comparisons.back().winner, page->pairs().at(2).second);
        // Twelve pairs are left, and 12 picks plus the two before make 14, as the skipped pair
        // records nothing.
        while (!page->showsResult())
            page->pickRight();
        QTRY_COMPARE(f.recorded(), size_t(14));
        const QStringList texts = page->resultTexts();
        QVERIFY2(texts.first().startsWith("Tavrin agrees with you "), qPrintable(texts.join('\n')));
        QVERIFY(texts.last() == "From 15 comparisons on, Tavrin aligns every new rating with your yardstick.");
        QVERIFY(!test::screenshot(*page, "calibration-result", QSize(800, 520)).isNull());
        // One more round (Return asks for it) reaches the fifteenth answer: the anchors are written.
        QVERIFY(test::findButton(*page, "15 More Pairs"));
        QTest::keyClick(page.get(), Qt::Key_Return);
        QVERIFY(!page->showsResult());
        page->pickLeft();
        QTRY_VERIFY(f.calibration.taste() && f.calibration.taste()->anchors);
        // Skipping ends the round without adding comparisons, so the closing text is the one for
        // exactly 15.
        while (!page->showsResult())
            page->skip();
        QTRY_COMPARE(page->resultTexts().last(),
                     QString("Every new rating now follows your yardstick — your top and bottom projects are the "
                             "reference."));
    }

    void tooFewScoredProjectsEndAtTheResult()
    {
        CalibrationViewFixture f(5, 1);
        auto page = f.openPage();
        QVERIFY(page->pairs().empty());
        QVERIFY(page->showsResult());
        QCOMPARE(page->resultTexts().first(), QString("Not enough pairs with a clear gap yet to measure agreement."));
    }

    void theSameRoundOnReopening()
    {
        CalibrationViewFixture f(10, 10);
        const auto first = f.openPage()->pairs();
        QCOMPARE(f.openPage()->pairs(), first);
    }

    void startOverDeletesEveryComparison()
    {
        CalibrationViewFixture f(8, 8);
        auto page = f.openPage();
        // Fifteen picks without a skip reach the mark in one round, so both the anchors and the
        // result are due afterwards.
        for (int i = 0; i < 15; ++i)
            page->pickLeft();
        QTRY_VERIFY(f.calibration.taste() && f.calibration.taste()->anchors);
        QVERIFY(page->showsResult());
        test::findButton(*page, "Start Over…")->click();
        // click() has returned while the dialog is still open, so the test can read it and press
        // its buttons.
        QMessageBox* dialog = page->deleteConfirmation();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QString("Delete all comparisons?"));
        QCOMPARE(dialog->informativeText(),
                 QString("Your yardstick is lost — new ratings no longer follow it until "
                         "you have compared 15 pairs again."));
        QPushButton* deleteAll = test::findButton(*dialog, "Delete All 15 Comparisons");
        QVERIFY(deleteAll);
        deleteAll->click();
        QTRY_COMPARE(f.recorded(), size_t(0));
        // The expected value is a filled optional: the file has to load and hold an empty
        // calibration, and a nullopt would fail.
        QTRY_COMPARE(TasteCalibration::load(TasteCalibration::defaultPath()),
                     std::optional<TasteCalibration>(TasteCalibration{}));
        QTRY_VERIFY(!page->showsResult()); // a new round starts
        QCOMPARE(page->progressText(), QString("1 of 15"));
    }
};

TAVRIN_TEST(CalibrationViewTest)
#include "CalibrationViewTest.moc"
