/*
 * Gives fixed strings to the link helpers and compares their exact output, without a network.
 * LinkPreview finds video ids, decodes character references and collects facts from a page's head
 * or a video's data; PageText strips HTML and puts those facts before the body text; LinkText
 * shortens text and stores it as JSON. In the table tests QTEST fetches the named column itself
 * and compares the result with it.
 */
#include "Tavrin/Callouts/LinkPreview.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/PageText.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class LinkPreviewTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void videoIds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        QTest::newRow("watch") << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=3"_qs << u"dQw4w9WgXcQ"_qs;
        QTest::newRow("short link") << u"https://youtu.be/dQw4w9WgXcQ"_qs << u"dQw4w9WgXcQ"_qs;
        // Five characters are too few for an id and 21 too many, while the ids of 8, 10 and 11 in
        // the other rows are accepted.
        QTest::newRow("short link of five") << u"https://youtu.be/abcde"_qs << QString();
        QTest::newRow("short link of 21") << u"https://youtu.be/abcdefghijklmnopqrstu"_qs << QString();
        QTest::newRow("watch without v") << u"https://www.youtube.com/watch?list=abcdefgh"_qs << QString();
        QTest::newRow("shorts") << u"https://youtube.com/shorts/abc_DEF-12"_qs << u"abc_DEF-12"_qs;
        QTest::newRow("shorts without id") << u"https://youtube.com/shorts/"_qs << QString();
        QTest::newRow("subdomain") << u"https://m.youtube.com/embed/abcdefgh"_qs << u"abcdefgh"_qs;
        // The host ends in "youtube.com" but not after a dot, so a plain suffix check would accept
        // it; m.youtube.com above is a real subdomain.
        QTest::newRow("look-alike host") << u"https://notyoutube.com/watch?v=abcdefgh"_qs << QString();
        QTest::newRow("bad characters") << u"https://youtu.be/abc%20defgh"_qs << QString();
        // Without a scheme QUrl takes the text as a relative address and the host is empty.
        QTest::newRow("no host") << u"watch?v=abcdefgh"_qs << QString();
    }
    void videoIds()
    {
        QFETCH(QString, url);
        QTEST(LinkPreview::youTubeID(QUrl(url)).value_or(QString()), "id");
    }

    void referencesDecodeInOnePass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // A second pass would turn the resulting "&lt;" into "<" and change what the page said.
        QTest::newRow("escaped ampersand") << u"a &amp;lt; b"_qs << u"a &lt; b"_qs;
        QTest::newRow("emoji") << u"hi &#x1F600;"_qs << QString::fromUtf8("hi \xF0\x9F\x98\x80");
        // 55296 is 0xD800, a lone surrogate and no character, so the reference is left as written.
        QTest::newRow("surrogate stays") << u"x &#55296; y"_qs << u"x &#55296; y"_qs;
        QTest::newRow("unknown name stays") << u"&eacute;t&eacute;"_qs << u"&eacute;t&eacute;"_qs;
        // The no-break space becomes an ordinary blank. Runs shrink to one blank, but the ends are
        // not trimmed.
        QTest::newRow("spaces collapse, ends kept") << u" a\n\t b&nbsp;"_qs << u" a b "_qs;
        QTest::newRow("quotes") << u"&quot;x&apos;"_qs << u"\"x'"_qs;
    }
    void referencesDecodeInOnePass()
    {
        QFETCH(QString, text);
        QTEST(LinkPreview::decode(text), "decoded");
    }

    void headFacts_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("facts");
        // A site name that only repeats the title adds nothing and gets no line of its own.
        QTest::newRow("site equal to title")
            << u"<meta property=\"og:title\" content=\"Same\"><meta property=\"og:site_name\" content=\"Same\">"_qs
            << QStringList{u"Title: Same"_qs};
        QTest::newRow("title element over lines")
            << u"<title>\n  A &amp; B\n  page </title><meta name=\"description\" content='Desc'>"_qs
            << QStringList{u"Title: A & B page"_qs, u"Description: Desc"_qs};
        QTest::newRow("content before name")
            << u"<meta content=\"First\" property=\"og:title\"><meta content=\"About\" name=\"og:description\">"_qs
            << QStringList{u"Title: First"_qs, u"Description: About"_qs};
        // The tag's presence decides, not its content: an empty og:title is still chosen over the
        // title element, and being empty it gives no line.
        QTest::newRow("empty og title hides the title element")
            << u"<meta property=\"og:title\" content=\"\"><title>Hidden</title>"_qs << QStringList();
        QTest::newRow("empty og description hides the description")
            << u"<meta property=\"og:description\" content=\"\"><meta name=\"description\" content=\"x\">"_qs
            << QStringList();
        // The limit of 500 applies to the value alone; "Title: " comes on top, so the line is 507
        // characters long.
        QTest::newRow("long value cut") << u"<title>"_qs + QString(600, u'x') + u"</title>"_qs
                                        << QStringList{u"Title: "_qs + QString(500, u'x')};
    }
    void headFacts()
    {
        QFETCH(QString, html);
        QTEST(LinkPreview::headFacts(html), "facts");
    }

    void videoFacts()
    {
        const QByteArray oEmbed = "{\"title\":\"Talk\",\"provider_name\":\"YouTube\"}";
        // The description is a JSON string inside a script. Its escaped quotes must not end the
        // value, and its \n must come out as a line break.
        const QString page = u"var x = {\"shortDescription\":\"Line one\\nwith \\\"quotes\\\"\",\"other\":1}"_qs;
        QCOMPARE(LinkPreview::youTubeFacts(oEmbed, page),
                 (QStringList{u"YouTube video: Talk"_qs, u"Video description: Line one\nwith \"quotes\""_qs}));
        QCOMPARE(LinkPreview::youTubeFacts(QByteArray("not json"), u"{\"shortDescription\":\"\"}"_qs), QStringList());
        // Either input may be absent, and then it adds no lines.
        QCOMPARE(LinkPreview::youTubeFacts(std::nullopt, std::nullopt), QStringList());
    }

    void strippedHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // The removed element leaves a blank behind; otherwise "a" and "b" would run together.
        QTest::newRow("script in capitals") << u"a<SCRIPT type=x>evil()</ScRiPt>b"_qs << u"a b"_qs;
        // With no closing tag only the tag itself goes, so an unfinished script does not swallow
        // the rest of the page.
        QTest::newRow("unclosed script keeps its text") << u"a<script>still here"_qs << u"a still here"_qs;
        // The numeric reference stays as written here, although LinkPreview::decode handles
        // numeric ones.
        QTest::newRow("entities") << u"fish&nbsp;&amp;&nbsp;chips &#8212; ok"_qs << u"fish & chips &#8212; ok"_qs;
        QTest::newRow("comments and tags") << u"<p>one<!-- x\ny --></p>\n<div>two</div>"_qs << u"one two"_qs;
        QTest::newRow("head removed") << u"<head><title>T</title></head><body>Body</body>"_qs << u"Body"_qs;
    }
    void strippedHtml()
    {
        QFETCH(QString, html);
        QTEST(PageText::strippedHTML(html), "text");
    }

    void pageTextPutsTheFactsFirstAndIsCapped()
    {
        const QString html = u"<html><head><title>Title here</title><meta name=\"description\" content=\"D\"></head>"
                             "<body><p>Body text</p></body></html>"_qs;
        // The title comes from the head facts; stripping drops the head, so it does not appear a
        // second time in the body text.
        QCOMPARE(PageText::pageText(html), u"Title: Title here\nDescription: D\n\nBody text"_qs);
        const QString longPage = u"<p>"_qs + QString(20000, u'w') + u"</p>"_qs;
        QCOMPARE(PageText::pageText(longPage).size(), PageText::maxCharacters);
    }

    void excerpts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("excerpt");
        const QString filler = QString(200, u'z');
        // A sentence end at 30 lies in the first half of 100: the cut falls on the last space.
        const QString early = QString(29, u'a') + u". "_qs + QString(40, u'b') + u" "_qs + QString(20, u'c') + u" "_qs
            + filler;
        QTest::newRow("early sentence end")
            << early << 100
            << QString(29, u'a') + u". "_qs + QString(40, u'b') + u" "_qs + QString(20, u'c') + u" …"_qs;
        const QString late = QString(40, u'a') + u" "_qs + QString(38, u'b') + u". "_qs + filler;
        // The full stop is character 80 (40 + 1 + 38 + 1), in the second half of 100, so the
        // excerpt ends with the sentence.
        QTest::newRow("late sentence end")
            << late << 100 << QString(40, u'a') + u" "_qs + QString(38, u'b') + u". …"_qs;
        // Blanks at the ends are trimmed before counting: the remaining 12 characters fit the
        // limit, so no ellipsis is added.
        QTest::newRow("exactly the limit") << u"  twelve chars  "_qs << 12 << u"twelve chars"_qs;
        // With neither a sentence end nor a space to cut at, the text is cut hard at the limit.
        // The ellipsis is added beyond it.
        QTest::newRow("no space") << QString(30, u'x') << 10 << QString(10, u'x') + u" …"_qs;
        // Six emoji of two UTF-16 units each are six characters: within a limit of six.
        const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(6);
        QTest::newRow("emoji count as one") << faces << 6 << faces;
    }
    void excerpts()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QTEST(LinkText::excerpt(text, limit), "excerpt");
    }

    void aLinkTextReadsBackEqual()
    {
        const QString root = test::homeDir() + u"/link-texts"_qs;
        const QUuid id = QUuid::createUuid();
        LinkText written{u"https://example.org"_qs,
                         QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC),
                         u"text"_qs,
                         {u"one"_qs, u"two"_qs},
                         std::nullopt};
        written.save(id, root);
        // The file is named after the id in upper case without braces; a lookup on a
        // case-sensitive file system depends on that.
        const QString file = root + u"/"_qs + id.toString(QUuid::WithoutBraces).toUpper() + u".json"_qs;
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        // An unset transcript leaves no key in the file, and the JSON is written on one line.
        QVERIFY(!bytes.contains("spoken"));
        QVERIFY(!bytes.contains('\n'));
        QCOMPARE(LinkText::load(id, root), std::optional(written));
        written.spoken = u"said"_qs;
        // Saving under the same id replaces the earlier file, so load now finds the transcript.
        written.save(id, root);
        QCOMPARE(LinkText::load(id, root)->spoken, std::optional(u"said"_qs));
        QVERIFY(!LinkText::load(QUuid::createUuid(), root));
        // The JSON is valid but url is a number, and load gives nothing instead of a half-filled
        // value.
        test::writeFile(file, "{\"url\":1}");
        QVERIFY(!LinkText::load(id, root));
    }
};

TAVRIN_TEST(LinkPreviewTest)
#include "LinkPreviewTest.moc"
