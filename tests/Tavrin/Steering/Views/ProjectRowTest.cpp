/*
 * Drives project rows against a real store and checks the selection in both directions: a click
 * writes the project's route into the store, and a row highlights itself when told the selection.
 * A new row takes its first state from the store as it is built, and later changes have to be
 * passed to it. The last test checks which title a row takes. Each test gets a fresh ledger and a
 * fresh store.
 */
#include "Tavrin/Steering/Views/ProjectRow.h"
#include "Tavrin/DesignKit/MainRow.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

const QUuid alphaId = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_qs);
const QUuid betaId = QUuid::fromString(u"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"_qs);

} // namespace

class ProjectRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_ledger = std::make_unique<DecisionLedgerStore>(QDir::homePath() + u"/ledger.json");
        m_store = std::make_unique<WibbeltStore>(*m_ledger);
    }
    void cleanup()
    {
        // The store was built on a reference to the ledger, so it goes first.
        m_store.reset();
        m_ledger.reset();
    }

    void clickingARowSelectsExactlyThatProject()
    {
        // The widget on the stack becomes the parent of both rows through its layout and deletes
        // them, which is why they are made with new and never freed here.
        QWidget list;
        auto* layout = new QVBoxLayout(&list);
        auto* alpha = new ProjectRow(*m_store,
                                     {alphaId, u"Alpha"_qs, RowMark::verdict(PortfolioDecision::Verdict::Weiter),
                                      std::nullopt, u"since Tue, Dec 15"_qs});
        auto* beta = new ProjectRow(*m_store, {betaId, u"Beta"_qs, RowMark::undecided(), std::nullopt, QString()});
        layout->addWidget(alpha);
        layout->addWidget(beta);
        list.resize(360, 200);
        list.show();

        // A row does not listen to the store: its list tells it where the selection went.
        const auto showSelection = [&] {
            for (ProjectRow* row : {alpha, beta})
                row->showSelection(m_store->state().mainSelection);
        };
        QVERIFY(!alpha->isSelected());
        QVERIFY(!beta->isSelected());
        QTest::mouseClick(&alpha->row(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(m_store->state().mainSelection, std::optional<QString>(u"11111111-2222-3333-4444-555555555555"_qs));
        showSelection();
        QVERIFY(alpha->isSelected());
        QVERIFY(!beta->isSelected());

        QTest::mouseClick(&beta->row(), Qt::LeftButton, {}, QPoint(20, 10));
        // The route is the id in upper case without braces. QUuid writes lower case by itself, and
        // only beta's id has letters that show the difference; alpha's digits look the same either
        // way.
        QCOMPARE(m_store->state().mainSelection, std::optional<QString>(u"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"_qs));
        showSelection();
        QVERIFY(!alpha->isSelected());
        QVERIFY(beta->isSelected());
        QVERIFY(!test::screenshot(list, u"ProjectRows"_qs, QSize(360, 0)).isNull());

        m_store->setMainSelection(std::nullopt);
        showSelection();
        QVERIFY(!beta->isSelected());
    }

    void aRowStartsWithTheSelectionOfItsTime()
    {
        // The selection is set before the rows exist, and showSelection is never called, so beta
        // can only have read it while being built.
        m_store->setMainSelection(u"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"_qs);
        ProjectRow alpha(*m_store, {alphaId, u"Alpha"_qs, std::nullopt, std::nullopt, QString()});
        ProjectRow beta(*m_store, {betaId, u"Beta"_qs, std::nullopt, std::nullopt, QString()});
        QVERIFY(!alpha.isSelected());
        QVERIFY(beta.isSelected());
    }

    void theTitleIsTheNameUnlessGiven()
    {
        ProjectRow named(*m_store, {alphaId, u"Alpha"_qs, std::nullopt, std::nullopt, QString()});
        ProjectRow titled(*m_store, {alphaId, u"Alpha"_qs, std::nullopt, u"Alpha (fork)"_qs, QString()});
        // Without a title of its own the row shows the project's name, "Alpha"; a given one, as
        // for a fork, replaces it.
        QCOMPARE(named.row().content().title, u"Alpha"_qs);
        QCOMPARE(titled.row().content().title, u"Alpha (fork)"_qs);
        QCOMPARE(named.row().content().subtitle, QString());
    }

private:
    // Declared before the store that refers to it: members are destroyed in reverse order, so the
    // ledger outlives the store here too.
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
};

TAVRIN_TEST(ProjectRowTest)

#include "ProjectRowTest.moc"
