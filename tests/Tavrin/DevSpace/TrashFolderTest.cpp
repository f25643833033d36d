/*
 * Checks the Trash on real files under the test HOME: moving in, finding an entry by its origin,
 * putting it back, measuring and emptying. Each test starts without a Trash and with an empty
 * "area" folder, which moveIn() gets as the root an item must lie in. The tests share no object:
 * trash() makes a new one for each call, so what one call leaves for the next is on the disk.
 */
#include "Tavrin/DevSpace/TrashFolder.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/support/DuFigures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

// The freedesktop Trash of the test HOME: in, back out, emptied, and nothing outside its root.
class TrashFolderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QDir(trash().root()).removeRecursively();
        QDir(test::homeDir() + "/area").removeRecursively();
        // The area has to exist even for tests that put nothing in it first, as it is the root
        // handed to moveIn().
        QDir().mkpath(test::homeDir() + "/area");
    }

    void findsTheNewestEntryFromAPlace()
    {
        const QString folder = test::homeDir() + "/area/twice";
        test::writeFile(folder + "/first", "1");
        const auto first = trash().moveIn(folder, test::homeDir() + "/area");
        QVERIFY(first);
        // The folder went into the Trash, so this makes it anew at the same place; the second move
        // then has the same origin as the first.
        test::writeFile(folder + "/second", "2");
        const auto second = trash().moveIn(folder, test::homeDir() + "/area");
        QVERIFY(second);
        // The first went an hour before the second, by the clock that stamped the second's entry.
        const auto infoOf = [](const QString& entry) -> QString {
            return trash().infoFolder() + "/" + QFileInfo(entry).fileName() + ".trashinfo";
        };
        // Both moves happen within moments, so their times could be too close to tell apart.
        // Setting the first back by an hour makes the order certain.
        test::stampFile(infoOf(first.value()), QFileInfo(infoOf(second.value())).lastModified().addSecs(-3600));
        // Two entries from one place need names of their own, or the second would replace the
        // first.
        QVERIFY(first.value() != second.value());
        QCOMPARE(trash().entryFor(folder), std::optional(second.value()));
        QVERIFY(trash().putBack(second.value()));
        // With the newest entry gone from the Trash, the older one from the same place is the
        // answer.
        QCOMPARE(trash().entryFor(folder), std::optional(first.value()));
        QCOMPARE(trash().entryFor(test::homeDir() + "/area/never"), std::nullopt);
    }

    // The Trash finds where an entry came from and puts it back there, whatever its name.
    void anyNameComesBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "old cache";
        // The entry's .trashinfo file is made of lines, so a raw line feed would cut the path
        // short.
        QTest::newRow("line feed") << "two\nlines";
        // %41 is the percent code of "A". If the percent sign were stored as it is, reading it
        // back would give "50A" and the folder would not be found.
        QTest::newRow("percent sign") << "50%41";
        // The last letter takes two bytes in UTF-8, both of which have to survive.
        QTest::newRow("above 0x7F") << "caf\u00E9";
    }
    void anyNameComesBack()
    {
        QFETCH(QString, name);
        const QString folder = test::homeDir() + "/area/" + name;
        test::writeFile(folder + "/blob", "b");
        const auto trashed = trash().moveIn(folder, test::homeDir() + "/area");
        QVERIFY2(trashed, qPrintable(trashed.error()));
        // Finding the entry tests the stored path by itself, before putBack() relies on it.
        QCOMPARE(trash().entryFor(folder), std::optional(trashed.value()));
        const auto back = trash().putBack(trashed.value());
        QVERIFY2(back, qPrintable(back.error()));
        QCOMPARE(test::readFile(folder + "/blob"), QByteArray("b"));
    }

    void movesInAndPutsBack()
    {
        const QString folder = test::homeDir() + "/area/old-cache";
        test::writeFile(folder + "/blob", QByteArray(64 * 1024, 'b'));
        const auto trashed = trash().moveIn(folder, test::homeDir() + "/area");
        QVERIFY2(trashed, qPrintable(trashed.error()));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(trashed.value().startsWith(trash().filesFolder() + "/"));
        // A lower bound, because the measure also takes in what the folder itself occupies.
        QVERIFY(trash().bytes() >= 64 * 1024);
        const auto back = trash().putBack(trashed.value());
        QVERIFY2(back, qPrintable(back.error()));
        QCOMPARE(back.value(), folder);
        QVERIFY(QFileInfo::exists(folder + "/blob"));
        // Putting the only entry back leaves nothing to count, so the empty files folder itself
        // must not add to the sum.
        QCOMPARE(trash().bytes(), 0);
    }

    // What the Trash holds is every entry of files/ as du counts it: trashed files beside trashed
    // folders, a link as a link.
    void holdsWhatItsEntriesHold()
    {
        test::writeFile(test::homeDir() + "/area/file.bin", QByteArray(200 * 1024, 'f'));
        test::writeFile(test::homeDir() + "/area/folder/inner/blob", QByteArray(96 * 1024, 'b'));
        QVERIFY(trash().moveIn(test::homeDir() + "/area/file.bin", test::homeDir() + "/area"));
        QVERIFY(trash().moveIn(test::homeDir() + "/area/folder", test::homeDir() + "/area"));
        // Put straight into files/, without a .trashinfo beside it: what lies there counts even if
        // moveIn() did not bring it.
        QVERIFY(QFile::link(test::homeDir() + "/area", trash().filesFolder() + "/link"));
        qint64 expected = 0;
        // With a depth of 1, du prints a figure for each entry and one for files/ itself. That
        // last one already contains the others, so it is left out of the sum.
        for (const auto& [path, bytes] : test::duFigures({"-a", "-d", "1"}, {trash().filesFolder()}))
            if (path != QFile::encodeName(trash().filesFolder()).toStdString())
                expected += bytes;
        // The two files hold 200 + 96 KiB. The check keeps the comparison below from passing on
        // two figures that are both 0.
        QVERIFY(expected > 296 * 1024);
        QCOMPARE(trash().bytes(), expected);
    }

    void refusesWhatLeftItsRoot()
    {
        const QString outside = test::homeDir() + "/precious";
        test::writeFile(outside + "/keep", "keep");
        // A link inside the area that resolves to a folder outside it.
        QVERIFY(QFile::link(outside, test::homeDir() + "/area/link"));
        // The link's own path lies in the area, so comparing names would let it through; where it
        // leads decides.
        QVERIFY(!trash().moveIn(test::homeDir() + "/area/link", test::homeDir() + "/area"));
        // The root itself is refused as well: an item has to lie below it.
        QVERIFY(!trash().moveIn(test::homeDir() + "/area", test::homeDir() + "/area"));
        QVERIFY(!trash().moveIn(test::homeDir() + "/area/missing", test::homeDir() + "/area"));
        QVERIFY(QFileInfo::exists(outside + "/keep"));
    }

    void putBackNeverOverwrites()
    {
        const QString folder = test::homeDir() + "/area/twice";
        test::writeFile(folder + "/a", "first");
        const auto trashed = trash().moveIn(folder, test::homeDir() + "/area");
        QVERIFY(trashed);
        // The origin is taken again, so putting back has to fail and leave the newer file as it
        // is.
        test::writeFile(folder + "/a", "second");
        QVERIFY(!trash().putBack(trashed.value()));
        QCOMPARE(test::readFile(folder + "/a"), QByteArray("second"));
        // This folder exists but is no entry of the Trash, so there is nothing to put back.
        QVERIFY(!trash().putBack(test::homeDir() + "/area/twice"));
    }

    void emptiesFilesAndInfoButFollowsNoLink()
    {
        const QString outside = test::homeDir() + "/precious";
        test::writeFile(outside + "/keep", "keep");
        test::writeFile(test::homeDir() + "/area/gone/file", QByteArray(8192, 'g'));
        QVERIFY(trash().moveIn(test::homeDir() + "/area/gone", test::homeDir() + "/area"));
        // Emptying has to remove the link and leave the folder it points to.
        QVERIFY(QFile::link(outside, trash().filesFolder() + "/sneaky"));
        const std::optional<TrashFolder::Emptied> emptied = trash().empty();
        QVERIFY(emptied && emptied->freed >= 8192);
        QCOMPARE(emptied->left, 0);
        // The extra filters matter: without Hidden and System, a leftover dot file or broken link
        // would go unseen and the folder would pass as empty.
        QVERIFY(
            QDir(trash().filesFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(
            QDir(trash().infoFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo::exists(outside + "/keep"));
        QCOMPARE(trash().bytes(), 0);
        // With the folders gone the answer is no value, which differs from a Trash that was
        // emptied and had freed 0 bytes.
        QDir(trash().root()).removeRecursively();
        QCOMPARE(trash().empty(), std::nullopt); // nothing to list
    }

    // What the Trash held that a link outside it keeps on the disk is not freed by emptying it.
    void emptyingCountsNoFileLinkedFromOutside()
    {
        test::writeFile(test::homeDir() + "/area/gone/big.bin", QByteArray(1'048'576, 'b'));
        test::writeFile(test::homeDir() + "/area/gone/own.bin", QByteArray(65'536, 'o'));
        QVERIFY(trash().moveIn(test::homeDir() + "/area/gone", test::homeDir() + "/area"));
        const std::optional<QString> entry = trash().entryFor(test::homeDir() + "/area/gone");
        QVERIFY(entry);
        const QString kept = test::homeDir() + "/area/kept.bin";
        // The second link is made after the move, so big.bin now has one name in the Trash and one
        // outside it.
        const qint64 blocks = test::linkAgain(*entry + "/big.bin", kept);
        QVERIFY(blocks > 0);
        // Taken with the second link in place: the Trash still counts big.bin in full, as the next
        // check shows.
        const qint64 before = trash().bytes();
        QVERIFY(before >= blocks + 65'536);

        const std::optional<TrashFolder::Emptied> emptied = trash().empty();

        QVERIFY(emptied);
        QCOMPARE(emptied->left, 0);
        // The blocks of big.bin stay in use through kept.bin, so they are taken off; own.bin and
        // the folder are what was freed.
        QCOMPARE(emptied->freed, before - blocks);
        QCOMPARE(QFileInfo(kept).size(), qint64(1'048'576));
    }

private:
    static TrashFolder trash() { return TrashFolder::forHome(test::homeDir()); }
};

TAVRIN_TEST(TrashFolderTest)

#include "TrashFolderTest.moc"
