/*
 * Checks the text normalisation that project search rests on, and the in-memory index that finds
 * entities by id. The normalisation rows cover text whose characters take more than one UTF-16
 * unit. The index test runs one sequence of adding, removing and replacing, then looks up each id
 * that should be gone or present.
 */
#include "Tavrin/MenuBar/ProjectSearchIndex.h"
#include "Tavrin/MenuBar/ProjectEntity.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The id is built from the name, so a second entity with the same name replaces the first in the
// index.
ProjectEntity searchable(const QString& name)
{
    ProjectEntity made;
    made.id = QStringLiteral("/code/") + name;
    made.name = name;
    return made;
}

} // namespace

class ProjectSearchIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalisingKeepsLettersDigitsAndMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ascii") << u"My-Tool 2.0"_qs << u"mytool20"_qs;
        // Plain lower-casing keeps the ß; full case folding would turn it into "ss".
        QTest::newRow("accented and sharp s") << u"Straße Über"_qs << u"straßeüber"_qs;
        // U+0301 COMBINING ACUTE ACCENT is a mark and stays beside its letter.
        QTest::newRow("combining mark") << QStringLiteral("Cafe\u0301!") << QStringLiteral("cafe\u0301");
        // U+1D49C MATHEMATICAL SCRIPT CAPITAL A, outside the basic plane, is a letter.
        QTest::newRow("letter beyond the basic plane")
            << QString::fromUcs4(U"\U0001D49Cpp") << QString::fromUcs4(U"\U0001D49Cpp");
        // The emoji is a surrogate pair, as is the letter in the row above. Category checks have
        // to look at the whole code point to keep one and drop the other.
        QTest::newRow("emoji dropped") << QString::fromUcs4(U"Relay \U0001F680 Kit") << u"relaykit"_qs;
        QTest::newRow("lone surrogate dropped") << (u"ab"_qs + QChar(0xD800) + u"C"_qs) << u"abc"_qs;
        QTest::newRow("nothing kept") << u"-- !"_qs << QString();
    }
    void normalisingKeepsLettersDigitsAndMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(ProjectEntity::normalized(text), kept);
    }

    // Each item is found by its id after others were added, replaced and removed around it.
    void itemsAreFoundByIdAfterChanges()
    {
        ProjectSearchIndex index;
        index.index({searchable("Alpha"), searchable("Beta"), searchable("Gamma"), searchable("Delta")});
        // Takes out the first and a middle item, so lookups of Beta and Delta would fail if they
        // relied on old positions.
        index.remove({u"/code/Alpha"_qs, u"/code/Gamma"_qs});
        ProjectEntity renamed = searchable("Delta");
        renamed.verdict = u"Park"_qs;
        // Delta is replaced, not added: four items less two removed plus Epsilon makes the three
        // counted below.
        index.index({renamed, searchable("Epsilon")});
        QVERIFY(!index.item(u"/code/Alpha"_qs));
        QVERIFY(!index.item(u"/code/Gamma"_qs));
        for (const QString& name : {u"Beta"_qs, u"Delta"_qs, u"Epsilon"_qs}) {
            const std::optional<ProjectEntity> found = index.item(u"/code/"_qs + name);
            QVERIFY2(found, qPrintable(name));
            QCOMPARE(found->name, name);
        }
        // Reads through the optional unchecked; the loop above has shown that Delta is there.
        QCOMPARE(index.item(u"/code/Delta"_qs)->verdict, u"Park"_qs);
        QCOMPARE(index.items().size(), size_t(3));
        index.removeAll();
        QVERIFY(!index.item(u"/code/Beta"_qs));
    }
};

TAVRIN_TEST(ProjectSearchIndexTest)
#include "ProjectSearchIndexTest.moc"
