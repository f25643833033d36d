/*
 * Feeds handwritten status output to GitStatusListing::read and compares the answer in two steps:
 * whether a listing came back at all, then its entries flattened to text by written(). read_data()
 * supplies the rows and read() runs once for each. A single bad record makes the whole listing
 * unreadable, and such a row ends after the first comparison.
 */
#include "Tavrin/DevSpace/GitStatusListing.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// An entry as one line of text: "XY path", and " <- origin" for a rename or copy.
QStringList written(const std::vector<GitStatusListing::Entry>& entries)
{
    QStringList lines;
    // Wrapping the first letter in a QString makes the + signs after it append text. An entry with
    // letters R and blank, path b and origin a becomes "R  b <- a".
    for (const GitStatusListing::Entry& entry : entries)
        lines.append(QString(entry.index) + entry.worktree + u' ' + entry.path
                     + (entry.origin ? u" <- "_qs + *entry.origin : QString()));
    return lines;
}

} // namespace

// git's NUL-separated status read record by record: names as they are, renames with both
// paths, and nothing at all for a listing that is not git's form.
class GitStatusListingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing") << QString() << true << QStringList{};
        // The _qs literal carries its length, so the NULs inside the text reach read() instead of
        // ending the string at the first one.
        QTest::newRow("kinds") << u" M src/a.cpp\0?? new.txt\0!! build/\0"_qs << true
                               << QStringList{u" M src/a.cpp"_qs, u"?? new.txt"_qs, u"!! build/"_qs};
        QTest::newRow("names unquoted") << u"!! caf\u00E9.env\0!! two\nlines\0!! -rf\0!! say \"hi\"\0!! a\\b\0"_qs
                                        << true
                                        << QStringList{u"!! caf\u00E9.env"_qs, u"!! two\nlines"_qs, u"!! -rf"_qs,
                                                       u"!! say \"hi\""_qs, u"!! a\\b"_qs};
        // A rename takes two records, the new name first and then the old one without letters.
        // Reading must go on after the second, or "old name" would be taken for a record of its
        // own.
        QTest::newRow("rename in the index")
            << u"R  new name\0old name\0 M x\0"_qs << true << QStringList{u"R  new name <- old name"_qs, u" M x"_qs};
        // The R in the second column, the worktree's, calls for an origin just as one in the first
        // does.
        QTest::newRow("copy and worktree rename")
            << u"C  b\0a\0 R d\0c\0"_qs << true << QStringList{u"C  b <- a"_qs, u" R d <- c"_qs};
        QTest::newRow("a name like a record")
            << u"?? x\0?? ?? y\0"_qs << true << QStringList{u"?? x"_qs, u"?? ?? y"_qs};
        QTest::newRow("rename without its origin") << u"R  new\0"_qs << false << QStringList{};
        QTest::newRow("empty name") << u"?? \0"_qs << false << QStringList{};
        QTest::newRow("short record") << u"M a\0"_qs << false << QStringList{};
        QTest::newRow("not a status letter") << u"XY a\0"_qs << false << QStringList{};
        QTest::newRow("no blank after the letters") << u"??a.txt\0"_qs << false << QStringList{};
        // The good records on both sides do not save the listing.
        QTest::newRow("empty record between") << u"?? a\0\0?? b\0"_qs << false << QStringList{};
        // U+FFFD is what decoding leaves where bytes were not valid UTF-8, so the name no longer
        // says which file is meant.
        QTest::newRow("bytes that are not UTF-8") << u"!! \uFFFD.env\0"_qs << false << QStringList{};
        QTest::newRow("origin not UTF-8") << u"R  new\0\uFFFD\0"_qs << false << QStringList{};
    }
    void read()
    {
        QFETCH(QString, output);
        QFETCH(bool, readable);
        QFETCH(QStringList, entries);
        const std::optional<std::vector<GitStatusListing::Entry>> read = GitStatusListing::read(output);
        QCOMPARE(read.has_value(), readable);
        if (read)
            QCOMPARE(written(*read), entries);
    }
};

TAVRIN_TEST(GitStatusListingTest)
#include "GitStatusListingTest.moc"
