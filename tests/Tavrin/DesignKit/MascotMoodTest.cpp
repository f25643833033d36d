/*
 * Checks the text names of the mascot's moods in both directions, and the symbol and colour that
 * stand in for its picture. The names run from a table in which an empty optional marks a text
 * that must not be recognised.
 */
#include "Tavrin/DesignKit/MascotMood.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class MascotMoodTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moodNamesMatchWholeAndCaseSensitive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<MascotMood>>("mood");
        QTest::newRow("sleeping") << u"rovivo-sleeping"_qs << std::optional(MascotMood::sleeping);
        QTest::newRow("thumbs up") << u"rovivo-thumbsup"_qs << std::optional(MascotMood::thumbsup);
        // These three come close to a real name and must still fail: other capitals, the prefix
        // left out, a space at the end.
        QTest::newRow("other case") << u"Rovivo-Idea"_qs << std::optional<MascotMood>();
        QTest::newRow("bare case name") << u"idea"_qs << std::optional<MascotMood>();
        QTest::newRow("with a suffix") << u"rovivo-idea "_qs << std::optional<MascotMood>();
    }
    void moodNamesMatchWholeAndCaseSensitive()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<MascotMood>, mood);
        QCOMPARE(mascotMood::fromString(text), mood);
        // The way back is tried where a mood is expected; an empty optional has no name to write
        // and must not be dereferenced.
        if (mood)
            QCOMPARE(mascotMood::toString(*mood), text);
    }

    void fallbackSymbolsAndColours()
    {
        QCOMPARE(mascotMood::fallbackSymbol(MascotMood::thumbsup), u"hand.thumbsup.fill"_qs);
        QCOMPARE(mascotMood::fallbackSymbol(MascotMood::sleeping), u"moon.zzz.fill"_qs);
        QVERIFY(mascotMood::fallbackIsYellow(MascotMood::idea));
        for (MascotMood mood : {MascotMood::sleeping, MascotMood::waving, MascotMood::thumbsup})
            QVERIFY(!mascotMood::fallbackIsYellow(mood));
    }
};

TAVRIN_TEST(MascotMoodTest)
#include "MascotMoodTest.moc"
