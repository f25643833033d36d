/*
 * Checks mascotMood::forStore row by row: the number of projects, the nudge switch and the number
 * of candidates go in, and one mood must come out.
 */
#include "Tavrin/MenuBar/Views/StoreMood.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class StoreMoodTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moodOfTheStore_data()
    {
        QTest::addColumn<qsizetype>("projects");
        QTest::addColumn<bool>("nudges");
        QTest::addColumn<qsizetype>("candidates");
        QTest::addColumn<MascotMood>("mood");
        // With a project these values would give idea, so the row proves that having no project
        // outweighs both: 0, true, 2 is sleeping.
        QTest::newRow("no project, nudges on, candidates")
            << qsizetype(0) << true << qsizetype(2) << MascotMood::sleeping;
        QTest::newRow("no project, nudges off") << qsizetype(0) << false << qsizetype(0) << MascotMood::sleeping;
        QTest::newRow("nudges off with candidates") << qsizetype(4) << false << qsizetype(3) << MascotMood::waving;
        QTest::newRow("nudges on, no candidate") << qsizetype(4) << true << qsizetype(0) << MascotMood::waving;
        // The two rows above each lack one condition; idea needs both, and a single candidate is
        // enough.
        QTest::newRow("nudges on, one candidate") << qsizetype(4) << true << qsizetype(1) << MascotMood::idea;
    }
    void moodOfTheStore()
    {
        QFETCH(qsizetype, projects);
        QFETCH(bool, nudges);
        QFETCH(qsizetype, candidates);
        QFETCH(MascotMood, mood);
        QCOMPARE(mascotMood::forStore(projects, nudges, candidates), mood);
    }
};

TAVRIN_TEST(StoreMoodTest)
#include "StoreMoodTest.moc"
