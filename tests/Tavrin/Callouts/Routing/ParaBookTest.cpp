/*
 * Checks how the book of areas, nicknames, vocabulary and snoozes is stored as JSON and how its
 * areas are edited. Reading is lenient: a missing file gives an empty book, and an entry that does
 * not decode is skipped while the whole file is copied aside under a name built from the time
 * passed in. Only then may a save replace the file. A save through a link goes ahead only if the
 * target holds a book.
 */
#include "Tavrin/Records/ParaBook.h"
#include "common/Dates.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// This is 1773144000 in seconds since 1970, which names the copies, and 794836800 in seconds since
// 2001, which is how the file stores times.
const QDateTime paraNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Gives bare file names without the folder, whatever time stamp they carry.
QStringList brokenCopies(const QString& folder)
{
    return QDir(folder).entryList({u"*.broken-*"_qs}, QDir::Files);
}

// Covers the special cases in one book: /p/a is in two areas, Games has no note, and the
// vocabulary time has a quarter of a second. 0.25 is exact in binary, so the saved number can be
// compared for equality.
ParaBook sampleBook()
{
    ParaBook book;
    book.areas.push_back({QUuid(u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs),
                          u"Clients"_qs,
                          {u"/p/a"_qs, u"/p/b"_qs},
                          u"paying work"_qs});
    book.areas.push_back({QUuid(u"1B4E28BA-2FA1-11D2-883F-0016D3CCA427"_qs), u"Games"_qs, {u"/p/a"_qs}, std::nullopt});
    book.aliases.insert(u"shop"_qs, u"/p/a"_qs);
    book.vocab.insert(u"/p/a"_qs, {{u"Shop"_qs}, {u"swift"_qs}, paraNow.addMSecs(250)});
    book.snoozed.insert(u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs, paraNow.addDays(1));
    return book;
}

} // namespace

class ParaBookTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSavedBookReadsBackEqual()
    {
        QTemporaryDir dir;
        // The folder nested does not exist yet, so the save has to create it.
        const QString path = dir.filePath(u"nested/para.json"_qs);
        const ParaBook book = sampleBook();
        QVERIFY(book.save(path));
        QCOMPARE(ParaBook::load(path, paraNow), book);
        const QJsonObject json = QJsonDocument::fromJson(test::readFile(path)).object();
        const QJsonObject games = json.value(u"areas"_qs).toArray().at(1).toObject();
        QVERIFY(!games.contains(u"note"_qs)); // no note, no key
        // Dates are seconds since 2001, fractions kept.
        QCOMPARE(json.value(u"vocab"_qs).toObject().value(u"/p/a"_qs).toObject().value(u"at"_qs).toDouble(),
                 dates::toReferenceSeconds(paraNow) + 0.25);
        const QString id = json.value(u"areas"_qs).toArray().at(0).toObject().value(u"id"_qs).toString();
        // QUuid writes its letters in lower case, so the upper case has to be made when saving.
        QCOMPARE(id, id.toUpper());
        QVERIFY(!test::readFile(path).contains('\n')); // compact
        // Fixes the format byte for byte. QJsonObject sorts its keys, so the order does not depend
        // on how the book was filled. The snooze is one day after paraNow: 794836800 + 86400 =
        // 794923200.
        QCOMPARE(test::readFile(path),
                 QByteArray(R"({"aliases":{"shop":"/p/a"},"areas":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                            R"("name":"Clients","note":"paying work","projectPaths":["/p/a","/p/b"]},)"
                            R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","name":"Games","projectPaths":["/p/a"]}],)"
                            R"("snoozed":{"E621E1F8-C36C-495A-93FC-0C247A3E6E5F":794923200},)"
                            R"("vocab":{"/p/a":{"aliases":["Shop"],"at":794836800.25,"tags":["swift"]}}})"));
    }

    // A section that is absent is no damage, so an empty object loads without a copy. A section or
    // entry that is there but does not decode is damage, and the areas column counts what can
    // still be used beside it.
    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<int>("areas");
        QTest::newRow("empty object") << QByteArray("{}") << false << 0;
        QTest::newRow("only areas") << QByteArray("{\"areas\":[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\","
                                                  "\"name\":\"A\",\"projectPaths\":[]}]}")
                                    << false << 1;
        // An empty projectPaths list is valid, as the row above shows, but the key itself is
        // required.
        QTest::newRow("area without projectPaths")
            << QByteArray("{\"areas\":[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"name\":\"A\"}]}") << true
            << 0;
        QTest::newRow("snooze of the wrong type") << QByteArray("{\"snoozed\":{\"x\":\"soon\"}}") << true << 0;
        QTest::newRow("not JSON") << QByteArray("para") << true << 0;
        QTest::newRow("a bad area beside a good one")
            << QByteArray("{\"areas\":[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"name\":\"A\"},"
                          "{\"id\":\"1B4E28BA-2FA1-11D2-883F-0016D3CCA427\",\"name\":\"B\",\"projectPaths\":[]}]}")
            << true << 1;
        QTest::newRow("a list for the book") << QByteArray("[]") << true << 0;
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, copied);
        QFETCH(int, areas);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"para-unbundled.json"_qs);
        test::writeFile(path, content);
        // The pattern matches any message that is not empty, so a single warning from here to the
        // end of the row fails it. It must be set before the load.
        QTest::failOnWarning(QRegularExpression(u"."_qs)); // the copy aside is all that happens
        QCOMPARE(int(ParaBook::load(path, paraNow).areas.size()), areas);
        // The time comes from the argument of load, not from the clock, so the name is known in
        // advance: para-unbundled.broken-1773144000.json.
        const QString copy = u"para-unbundled.broken-"_qs + QString::number(paraNow.toSecsSinceEpoch()) + u".json"_qs;
        QCOMPARE(brokenCopies(dir.path()), copied ? QStringList{copy} : QStringList{});
        // Rows without damage end here, as there is no copy to check.
        if (!copied)
            return;
        // The next save replaces the broken file; the copy keeps what it held.
        QVERIFY(sampleBook().save(path));
        QCOMPARE(test::readFile(dir.filePath(copy)), content);
        QCOMPARE(ParaBook::load(path, paraNow), sampleBook());
    }

    // One entry that does not decode costs only itself: the other areas, nicknames, vocabulary
    // and snoozes stay, and the file is kept aside before a save replaces it.
    void aBadEntryCostsOnlyItself()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"para-unbundled.json"_qs);
        QJsonObject json = sampleBook().toJson();
        QJsonArray areas = json.value(u"areas"_qs).toArray();
        // The bad area goes between the two good ones, so reading must carry on after it and keep
        // the order of the rest.
        areas.insert(
            1,
            QJsonObject{{u"id"_qs, u"not an id"_qs}, {u"name"_qs, u"Broken"_qs}, {u"projectPaths"_qs, QJsonArray()}});
        json.insert(u"areas"_qs, areas);
        QJsonObject snoozed = json.value(u"snoozed"_qs).toObject();
        // The key is a proper id and only the value is wrong: a snooze is stored as a number, not
        // as a word.
        snoozed.insert(u"1B4E28BA-2FA1-11D2-883F-0016D3CCA427"_qs, u"soon"_qs);
        json.insert(u"snoozed"_qs, snoozed);
        test::writeFile(path, QJsonDocument(json).toJson());
        // Unlike load, which returns just the book, read also tells whether something was
        // unreadable, where the copy went and what to report.
        const ParaBook::Loaded loaded = ParaBook::read(path, paraNow);
        QCOMPARE(loaded.book, sampleBook());
        QVERIFY(loaded.unreadable);
        const QString copy = dir.filePath(u"para-unbundled.broken-"_qs + QString::number(paraNow.toSecsSinceEpoch())
                                          + u".json"_qs);
        QCOMPARE(loaded.keptAs, std::optional(copy));
        // The two are the area without a valid id and the snooze with a word for a time.
        QCOMPARE(loaded.problem, u"2 unreadable entries skipped, kept as "_qs + QFileInfo(copy).fileName());
        // The copy has the bytes of the file as it was, indentation and bad entries included, not
        // a book written out again.
        QCOMPARE(test::readFile(copy), QJsonDocument(json).toJson());
    }

    // A copy of an unreadable book is always kept before a save replaces it: a name taken by
    // an earlier copy gets a numbered one, and the same bytes are kept only once.
    void anUnreadableBookIsNeverSavedOverWithoutACopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"para-unbundled.json"_qs);
        const QString taken = u"para-unbundled.broken-"_qs + QString::number(paraNow.toSecsSinceEpoch());
        // A folder takes the name, so it cannot pass for an earlier copy with the same bytes, and
        // the copy has to move on to the ending -2.
        QVERIFY(QDir(dir.path()).mkdir(taken + u".json"_qs)); // the copy's name is in use
        test::writeFile(path, "para");
        const ParaBook::Loaded loaded = ParaBook::read(path, paraNow);
        QVERIFY(loaded.unreadable);
        QCOMPARE(loaded.keptAs, std::optional(dir.filePath(taken + u"-2.json"_qs)));
        // With a copy in place guarded() is false, and the save below goes through.
        QVERIFY(!loaded.guarded());
        QCOMPARE(test::readFile(*loaded.keptAs), QByteArray("para"));
        // Read again at the next start: no second copy of the same bytes.
        QCOMPARE(ParaBook::read(path, paraNow).keptAs, loaded.keptAs);
        QVERIFY(sampleBook().save(path));
        QCOMPARE(test::readFile(*loaded.keptAs), QByteArray("para"));
    }

    // The book kept as a link: written through to a book of areas, never to a text of the user's.
    void aLinkedBookIsWrittenOnlyWhereABookIs_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        QTest::newRow("a text") << QByteArray("# todo\nbuy milk\n") << false;
        QTest::newRow("a list") << QByteArray("[]") << false;
        QTest::newRow("a book") << QByteArray(R"({"areas":[]})") << true;
    }
    void aLinkedBookIsWrittenOnlyWhereABookIs()
    {
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        // The data tag is part of both paths, which keeps the rows apart in the home folder.
        const QString path = test::homeDir() + "/para-links/" + QTest::currentDataTag() + "/para.json";
        // The target has no .json ending, so only what it holds can tell a book from another text.
        const QString target = test::homeDir() + "/dotfiles/para/" + QTest::currentDataTag();
        test::writeFile(target, held);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(target, path));
        // The result is not needed; what counts is that the save comes after a reading of the same
        // file.
        ParaBook::read(path, paraNow);
        const Result<void> saved = sampleBook().save(path);
        // This holds for a refused save and for a successful one: putting a plain file in place of
        // the link would cut the book off from its target.
        QVERIFY(QFileInfo(path).isSymLink());
        if (written) {
            QVERIFY2(saved, qPrintable(saved.error()));
            QCOMPARE(ParaBook::load(target, paraNow), sampleBook());
            return;
        }
        // The refusal names both the link and its target, and the target must keep its bytes.
        QCOMPARE(saved.error(),
                 path + " is not written: it is a link to " + target + ", which does not hold PARA areas");
        QCOMPARE(test::readFile(target), held);
    }

    // A file that is not there yet is no damage, so nothing is put aside.
    void aMissingFileGivesAnEmptyBook()
    {
        QTemporaryDir dir;
        QCOMPARE(ParaBook::load(dir.filePath(u"para.json"_qs), paraNow), ParaBook());
        QVERIFY(brokenCopies(dir.path()).isEmpty());
    }

    void theDefaultPathIsNamedForTheBundle()
    {
        QVERIFY(ParaBook::defaultPath().endsWith(u"/Wibbelt/para-unbundled.json"_qs));
    }

    void areaOfAPath()
    {
        const ParaBook book = sampleBook();
        QCOMPARE(book.areaOf(u"/p/a"_qs)->name, u"Clients"_qs); // the earlier of two
        QCOMPARE(book.areaOf(u"/p/a/"_qs), nullptr); // a trailing slash is another path
        QCOMPARE(book.areaOf(u"/p/c"_qs), nullptr);
    }

    void areaOperations()
    {
        ParaBook book = sampleBook();
        // Blank names are refused, and so is a name that differs from an existing one only in
        // case: clients against Clients.
        QCOMPARE(book.addArea(u"  "_qs), std::nullopt);
        QCOMPARE(book.addArea(u"clients"_qs), std::nullopt);
        const std::optional<QUuid> health = book.addArea(u" Health \n"_qs);
        QVERIFY(health);
        // The name was trimmed on the way in, the line break included.
        QCOMPARE(book.areaWithId(*health)->name, u"Health"_qs);
        QVERIFY(book.renameArea(*health, u"Games"_qs)); // another area may carry the name
        QVERIFY(!book.renameArea(*health, u" "_qs));
        QVERIFY(!book.renameArea(QUuid::createUuid(), u"X"_qs));
        // A project put into one area leaves the others. /p/a was in Clients and in Games, and
        // both lose it, while /p/b stays in Clients.
        book.setProject(u"/p/a"_qs, *health, true);
        QCOMPARE(book.areas.at(0).projectPaths, QStringList{u"/p/b"_qs});
        QCOMPARE(book.areas.at(1).projectPaths, QStringList{});
        QCOMPARE(book.areaWithId(*health)->projectPaths, QStringList{u"/p/a"_qs});
        book.setProject(u"/p/a"_qs, QUuid::createUuid(), true); // an unknown area only takes it out
        QCOMPARE(book.areaOf(u"/p/a"_qs), nullptr);
    }
};

TAVRIN_TEST(ParaBookTest)

#include "ParaBookTest.moc"
