/*
 * Checks two rules with data tables: how ReadmeBlocks::split cuts README text into blocks, and
 * which addresses LinkPolicy::opens accepts. Qt Test calls a _data slot first, then runs the slot
 * of the same name once per row. QFETCH finds a column by its name, so the names and types in both
 * slots must agree. The functions under test are called directly, without a widget.
 */
#include "Tavrin/Projects/ReadmeBlocks.h"
#include "Tavrin/Projects/LinkPolicy.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

using ReadmeBlockList = std::vector<ReadmeBlock>;
// Test data columns carry their values through QMetaType. The macro specialises a global template,
// so it has to stand outside the anonymous namespace below.
Q_DECLARE_METATYPE(ReadmeBlockList)

namespace {

ReadmeBlock readmeBlock(ReadmeBlock::Kind kind, const char* text)
{
    // Decoded as UTF-8, so an expected text may hold characters outside ASCII.
    return {kind, QString::fromUtf8(text)};
}

} // namespace

class ReadmeBlocksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsLinesIntoBlocks_data()
    {
        using K = ReadmeBlock::Kind;
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReadmeBlockList>("blocks");
        QTest::newRow("empty") << u""_qs << ReadmeBlockList{};
        QTest::newRow("only blank lines") << u"\n \n\t\n"_qs << ReadmeBlockList{};
        QTest::newRow("one line without a line feed")
            << u"Just text"_qs << ReadmeBlockList{readmeBlock(K::paragraph, "Just text")};
        // Unlike Markdown, which would join these lines into one paragraph, the split treats a
        // line feed as the end of a block.
        QTest::newRow("two lines stay two paragraphs")
            << u"First line\nsecond line"_qs
            << ReadmeBlockList{readmeBlock(K::paragraph, "First line"), readmeBlock(K::paragraph, "second line")};
        QTest::newRow("three heading levels")
            << u"# One\n## Two\n### Three"_qs
            << ReadmeBlockList{readmeBlock(K::heading1, "One"), readmeBlock(K::heading2, "Two"),
                               readmeBlock(K::heading3, "Three")};
        QTest::newRow("indented heading 2") << u"   ## Word"_qs << ReadmeBlockList{readmeBlock(K::heading2, "Word")};
        // One blank belongs to the heading mark and is dropped. The second is already text, so "##
        // Word" gives " Word".
        QTest::newRow("two blanks after the hashes keep one")
            << u"##  Word"_qs << ReadmeBlockList{readmeBlock(K::heading2, " Word")};
        QTest::newRow("hash without a blank is a paragraph")
            << u"#hashtag"_qs << ReadmeBlockList{readmeBlock(K::paragraph, "#hashtag")};
        QTest::newRow("four hashes are a paragraph")
            << u"#### Deep"_qs << ReadmeBlockList{readmeBlock(K::paragraph, "#### Deep")};
        QTest::newRow("heading text is verbatim")
            << u"# The **bold** title"_qs << ReadmeBlockList{readmeBlock(K::heading1, "The **bold** title")};
        // The four blanks before "- nested" are dropped and the nesting depth with them: the item
        // comes out as a plain bullet like its neighbours.
        QTest::newRow("hyphen and asterisk bullets")
            << u"- one\n* two\n    - nested"_qs
            << ReadmeBlockList{readmeBlock(K::bullet, "one"), readmeBlock(K::bullet, "two"),
                               readmeBlock(K::bullet, "nested")};
        QTest::newRow("plus and numbered items are paragraphs")
            << u"+ plus\n1. first"_qs
            << ReadmeBlockList{readmeBlock(K::paragraph, "+ plus"), readmeBlock(K::paragraph, "1. first")};
        // The word after the opening fence is not kept. Code lines are joined with line feeds and
        // none is added after the last, so four lines between the fences give a text with three
        // line feeds.
        QTest::newRow("fenced code keeps blank lines and indentation")
            << u"```swift\n    let a = 1\n\n  let b = 2\n```\nAfter"_qs
            << ReadmeBlockList{readmeBlock(K::code, "    let a = 1\n\n  let b = 2"),
                               readmeBlock(K::paragraph, "After")};
        QTest::newRow("an empty fence pair gives nothing") << u"```\n```"_qs << ReadmeBlockList{};
        // Inside a fence a line is not examined for heading marks, so "# not a heading" stays code
        // even though the fence never closes.
        QTest::newRow("an unclosed fence runs to the end")
            << u"Intro\n```\ncode\n# not a heading"_qs
            << ReadmeBlockList{readmeBlock(K::paragraph, "Intro"), readmeBlock(K::code, "code\n# not a heading")};
        QTest::newRow("an opening fence on the last line gives nothing")
            << u"Text\n```"_qs << ReadmeBlockList{readmeBlock(K::paragraph, "Text")};
        QTest::newRow("an indented fence closes too")
            << u"```\nx\n   ```\ny"_qs << ReadmeBlockList{readmeBlock(K::code, "x"), readmeBlock(K::paragraph, "y")};
        // Lines end at the line feed alone and their right end is not trimmed, so "# Title\r"
        // becomes "Title\r". The empty rest after the final line feed gives no block.
        QTest::newRow("a carriage return stays with its line")
            << u"# Title\r\nBody\r\n"_qs
            << ReadmeBlockList{readmeBlock(K::heading1, "Title\r"), readmeBlock(K::paragraph, "Body\r")};
    }

    void splitsLinesIntoBlocks()
    {
        QFETCH(QString, text);
        QFETCH(ReadmeBlockList, blocks);
        const ReadmeBlockList split = ReadmeBlocks::split(text);
        // Compared before the loop: a failing QCOMPARE leaves the slot, so split[i] below cannot
        // run past the end of a shorter result.
        QCOMPARE(split.size(), blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            // Compared as numbers, so a mismatch prints both values.
            QCOMPARE(int(split[i].kind), int(blocks[i].kind));
            QCOMPARE(split[i].text, blocks[i].text);
        }
    }

    void opensOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/docs"_qs << true;
        QTest::newRow("http") << u"http://example.org"_qs << true;
        // Accepted because QUrl turns the scheme into lower case while parsing.
        QTest::newRow("capital scheme") << u"HTTPS://example.org"_qs << true;
        QTest::newRow("mailto") << u"mailto:someone@example.org"_qs << true;
        QTest::newRow("empty mailto") << u"mailto:"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        // Without a scheme there is nothing to accept, which also covers the anchor and the empty
        // link.
        QTest::newRow("relative path") << u"docs/setup.md"_qs << false;
        QTest::newRow("anchor") << u"#install"_qs << false;
        QTest::newRow("ftp") << u"ftp://example.org/file"_qs << false;
        QTest::newRow("custom scheme") << u"vscode://file/etc/hosts"_qs << false;
        QTest::newRow("http without a host") << u"http:///path"_qs << false;
        QTest::newRow("empty") << u""_qs << false;
    }

    void opensOnlyWebAndMailLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(LinkPolicy::opens(QUrl(link)), opens);
    }
};

TAVRIN_TEST(ReadmeBlocksTest)

#include "ReadmeBlocksTest.moc"
