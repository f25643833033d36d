/*
 * Checks how spoken words are got from a video through yt-dlp: first the steps that need no tool
 * (choosing subtitle languages, stripping captions, sampling, accepting an id), then the whole
 * fetch against a fake tool. The fetch tests prepare the fake's files, call fetch, and read back
 * the recorded calls to compare command lines and working folders. What the steps promise singly
 * comes together there: the printed language picks the list for the second call, and the captions
 * it leaves are stripped to plain words. init() gives each test function and each data row a new
 * tool folder and a new fake.
 */
#include "Tavrin/Callouts/YouTubeTranscript.h"
#include "tests/support/FakeTool.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

const QString videoId = u"dQw4w9WgXcQ"_qs;

// Flattens the "args" array of one recorded call, so a whole command line can be compared in
// order. A call without that key gives an empty list.
QStringList callArguments(const QJsonValue& call)
{
    QStringList arguments;
    for (const QJsonValue& argument : call.toObject().value(u"args"_qs).toArray())
        arguments << argument.toString();
    return arguments;
}

// Wraps one cue in a header and a time line. Fetched text that equals the cue's words thus also
// shows that both were stripped.
QByteArray vttOf(const QByteArray& cue)
{
    return "WEBVTT\nKind: captions\nLanguage: en\n\n00:00:00.000 --> 00:00:02.000\n" + cue + "\n";
}

} // namespace

class YouTubeTranscriptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosesSubtitleLanguages_data()
    {
        QTest::addColumn<std::optional<QString>>("language");
        QTest::addColumn<QString>("expected");
        const QString fallback = u"de-orig,en-orig,de,en"_qs;
        QTest::newRow("en-US") << std::optional(u"en-US"_qs) << u"en-orig,en"_qs;
        QTest::newRow("pt_BR") << std::optional(u"pt_BR"_qs) << u"pt-orig,pt"_qs;
        QTest::newRow("yue") << std::optional(u"yue"_qs) << u"yue-orig,yue"_qs;
        QTest::newRow("upper case") << std::optional(u"DE"_qs) << u"de-orig,de"_qs;
        // yt-dlp prints NA for a field without a value. Lower-cased like "DE" it would pass for a
        // two-letter code, so it has to be told apart.
        QTest::newRow("NA") << std::optional(u"NA"_qs) << fallback;
        // This optional holds an empty string; the next row's holds nothing. Both must lead to the
        // fallback.
        QTest::newRow("empty") << std::optional(QString()) << fallback;
        QTest::newRow("unknown") << std::optional<QString>() << fallback;
        // A code is letters only and two or three long: "yue" above passes, "e1" and "engl" do
        // not.
        QTest::newRow("digit") << std::optional(u"e1"_qs) << fallback;
        QTest::newRow("four letters") << std::optional(u"engl"_qs) << fallback;
        QTest::newRow("separators only") << std::optional(u"-_"_qs) << fallback;
    }
    void choosesSubtitleLanguages()
    {
        QFETCH(std::optional<QString>, language);
        QFETCH(QString, expected);
        QCOMPARE(YouTubeTranscript::languages(language), expected);
    }

    void stripsWebVtt_data()
    {
        QTest::addColumn<QString>("vtt");
        QTest::addColumn<QString>("expected");
        // The tags go but the space inside the second one stays, so the two halves join with
        // exactly one space.
        QTest::newRow("markup")
            << u"WEBVTT\nKind: captions\nLanguage: en\n\n00:00:00.000 --> 00:00:01.000 align:start\n"
               "<c>Hello</c><00:00:00.500><c> there</c>\n\nNOTE a note\n"_qs
            << u"Hello there"_qs;
        // Only a line equal to the one directly before it is dropped: a, a, b, a, a becomes a, b,
        // a. The \r\n must not make the fourth line differ from the fifth.
        QTest::newRow("rolling captions") << u"a\na\nb\na\r\na"_qs << u"a b a"_qs;
        // Entities are decoded once: &amp;nbsp; becomes the text &nbsp; and must not turn into a
        // space in a second round.
        QTest::newRow("brackets and entities")
            << u"[Music]\nTom &amp;nbsp; Jerry&nbsp;&amp; co\n"_qs << u"Tom &nbsp; Jerry & co"_qs;
        QTest::newRow("only header") << u"WEBVTT\n\n00:01.000 --> 00:02.000\n"_qs << QString();
    }
    void stripsWebVtt()
    {
        QFETCH(QString, vtt);
        QFETCH(QString, expected);
        QCOMPARE(YouTubeTranscript::textFromVtt(vtt), expected);
    }

    void samplesLongTexts()
    {
        const QString exact(30, u'x');
        QCOMPARE(YouTubeTranscript::sample(exact, 30), exact);
        // The letters run from a to z and on to e, so a part cut one place off would differ. A
        // repeated letter would hide that.
        QString longer;
        for (int i = 0; i < 31; ++i)
            longer += QChar(u'a' + i % 26);
        // 31 characters, limit 30: thirds of 10; the middle starts at 15 - 5.
        QCOMPARE(YouTubeTranscript::sample(longer, 30),
                 longer.left(10) + u"\n[…]\n"_qs + longer.mid(10, 10) + u"\n[…]\n"_qs + longer.right(10));
        // Each thumb with its skin tone is one visible character but four UTF-16 units. Four of
        // them exceed the limit of 3, and each third is one whole character, never half a pair.
        QCOMPARE(YouTubeTranscript::sample(u"👍🏽👍🏽👍🏽👍🏽"_qs, 3),
                 u"👍🏽\n[…]\n👍🏽\n[…]\n👍🏽"_qs);
    }

    void acceptsOnlyVideoIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("id") << videoId << true;
        QTest::newRow("dash and underscore") << u"a-b_c-d_e-f"_qs << true;
        // Eleven characters, as long as a valid id, so only the check of the characters themselves
        // can refuse it.
        QTest::newRow("option") << u"--exec=rm x"_qs << false;
        QTest::newRow("short") << u"abc"_qs << false;
        QTest::newRow("query") << u"dQw4w9W&list"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void acceptsOnlyVideoIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(YouTubeTranscript::isVideoId(id), valid);
    }

    // Qt Test calls this before every test function and data row. The link places the fixture's
    // yt-dlp in the folder that TAVRIN_TOOL_PATH names.
    void init()
    {
        m_tools.reset(new QTemporaryDir);
        QFile::link(test::fixturePath(u"bin/media/yt-dlp"_qs), m_tools->path() + u"/yt-dlp"_qs);
        qputenv("TAVRIN_TOOL_PATH", m_tools->path().toUtf8());
        m_fake.reset(new test::FakeTool(u"yt-dlp"_qs));
    }

    void fetchesWithTheFixedCommandLines()
    {
        // The region and the line break must both be gone before the list is built: the second
        // call asks for "en-orig,en".
        m_fake->write(u"language"_qs, "en-US\n");
        // German comes first by name but was not asked for; the original in the video's language
        // must win over it.
        m_fake->write(u"subs/video.de.vtt"_qs, vttOf("German words"));
        m_fake->write(u"subs/video.en-orig.vtt"_qs, vttOf("<c>Original</c> words"));
        QCOMPARE(YouTubeTranscript::fetch(videoId), std::optional(u"Original words"_qs));
        const QList<QJsonValue> calls = m_fake->calls();
        QCOMPARE(calls.size(), 2);
        const QString address = u"https://www.youtube.com/watch?v="_qs + videoId;
        QCOMPARE(callArguments(calls[0]),
                 (QStringList{u"--no-playlist"_qs, u"--no-warnings"_qs, u"--skip-download"_qs, u"--print"_qs,
                              u"%(language)s"_qs, address}));
        QCOMPARE(callArguments(calls[1]),
                 (QStringList{u"--no-playlist"_qs, u"--no-warnings"_qs, u"--skip-download"_qs, u"--write-subs"_qs,
                              u"--write-auto-subs"_qs, u"--sub-langs"_qs, u"en-orig,en"_qs, u"--sub-format"_qs,
                              u"vtt"_qs, u"-o"_qs, u"video"_qs, address}));
        // The output name "video" is relative, so the captions land in the working folder. Both
        // calls share it, and it is gone when fetch returns.
        const QString folder = calls[0].toObject().value(u"cwd"_qs).toString();
        QCOMPARE(calls[1].toObject().value(u"cwd"_qs).toString(), folder);
        QVERIFY(QFileInfo(folder).fileName().startsWith(u"brummholt-yt-"_qs));
        QVERIFY(!QDir(folder).exists());
    }

    void readsTheOriginalsInTextOrderThenTheRest()
    {
        // Written in the opposite order, so the result depends on the names and not on which file
        // came first.
        m_fake->write(u"subs/video.en-orig.vtt"_qs, vttOf("English"));
        m_fake->write(u"subs/video.de-orig.vtt"_qs, vttOf("Deutsch"));
        QCOMPARE(YouTubeTranscript::fetch(videoId), std::optional(u"Deutsch"_qs));
        // Without a language the fallback list is asked for.
        QCOMPARE(callArguments(m_fake->calls().at(1)).at(6), u"de-orig,en-orig,de,en"_qs);
    }

    void skipsEmptyFilesAndGivesNothingWithoutText()
    {
        // A time line without words strips to an empty text, so reading goes on to the next file
        // although this one is an original.
        m_fake->write(u"subs/video.de-orig.vtt"_qs, "WEBVTT\n\n00:00.000 --> 00:01.000\n");
        m_fake->write(u"subs/video.en.vtt"_qs, vttOf("Second file"));
        QCOMPARE(YouTubeTranscript::fetch(videoId), std::optional(u"Second file"_qs));
        // Now only the wordless file is left. The result is no value, not an empty string, and the
        // working folder goes in this case too.
        QFile::remove(m_fake->folder() + u"/subs/video.en.vtt"_qs);
        QCOMPARE(YouTubeTranscript::fetch(videoId), std::nullopt);
        const QString folder = m_fake->calls().last().toObject().value(u"cwd"_qs).toString();
        QVERIFY(!QDir(folder).exists());
    }

    void runsNothingForAnInvalidIdOrWithoutTheTool()
    {
        // Captions lie ready, so a missing result can come only from the refused id or the missing
        // tool.
        m_fake->write(u"subs/video.en.vtt"_qs, vttOf("words"));
        QCOMPARE(YouTubeTranscript::fetch(u"--exec=touch x"_qs), std::nullopt);
        QVERIFY(m_fake->calls().isEmpty());
        // Removes the link only; the fixture it points to stays for the other tests.
        QFile::remove(m_tools->path() + u"/yt-dlp"_qs);
        QCOMPARE(YouTubeTranscript::fetch(videoId), std::nullopt);
        QVERIFY(m_fake->calls().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_tools;
    std::unique_ptr<test::FakeTool> m_fake;
};

TAVRIN_TEST(YouTubeTranscriptTest)
#include "YouTubeTranscriptTest.moc"
