#include "Tavrin/Callouts/VoiceMemo.h"
#include "Tavrin/Callouts/VoiceMemoErrors.h"
#include "common/ToolLocator.h"
#include "tests/support/FakeTool.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// A call that is no object or has no "args" gives an empty list, so a tool that was not run shows
// up as a failed comparison.
QStringList memoArguments(const QJsonValue& call)
{
    QStringList arguments;
    for (const QJsonValue& argument : call.toObject().value(u"args"_qs).toArray())
        arguments << argument.toString();
    return arguments;
}

// The files of a model in Debian's layout, empty.
QString fakeSpeechModel(const QString& folder)
{
    // mkpath also creates `folder` itself where it is missing, as for the model folder in init();
    // the two files below need it to exist.
    QDir().mkpath(folder + u"/en-us"_qs);
    test::writeFile(folder + u"/en-us.lm.bin"_qs, "lm");
    test::writeFile(folder + u"/cmudict-en-us.dict"_qs, "dict");
    return folder;
}

// The share of `expected` words found in `heard`.
double wordsHeard(const QStringList& expected, const QString& heard)
{
    // Only the heard text is lowered, so `expected` has to be in lower case already.
    const QStringList words = heard.toLower().split(u' ', Qt::SkipEmptyParts);
    qsizetype found = 0;
    for (const QString& word : expected)
        found += words.contains(word) ? 1 : 0;
    // Order and extra words do not matter. `expected` must not be empty, since its size is the
    // divisor.
    return double(found) / double(expected.size());
}

} // namespace

class VoiceMemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinsUtterances_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QString() << QString();
        // Each line is trimmed, lines left blank are dropped, and the rest are joined by one
        // space.
        QTest::newRow("blank pieces left out")
            << u"  hello there \n\n   \nsecond part\n"_qs << u"hello there second part"_qs;
    }
    void joinsUtterances()
    {
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QCOMPARE(VoiceMemo::joinUtterances(output), expected);
    }

    void restoresVocabularySpelling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("vocabulary");
        QTest::addColumn<QString>("expected");
        QTest::newRow("names") << u"idea for tavrin and my app"_qs << QStringList{u"Tavrin"_qs, u"My App"_qs}
                               << u"idea for Tavrin and My App"_qs;
        // The name is found inside both words, but neither may change, as a letter touches it on
        // one side.
        QTest::newRow("whole words only")
            << u"tavrinx and xtavrin"_qs << QStringList{u"Tavrin"_qs} << u"tavrinx and xtavrin"_qs;
        // "C++" has to be matched literally, as + is a quantifier in a pattern. A plain \b after
        // it would not do either: the last + and the space are both non-word characters, so there
        // is no boundary between them.
        QTest::newRow("pattern characters are plain") << u"c++ and c"_qs << QStringList{u"C++"_qs} << u"C++ and c"_qs;
        // In the replacement text of a regular expression, \1 would mean a captured group; here
        // the backslash and the digit must come out unchanged.
        QTest::newRow("no group references") << u"see a\\1 here"_qs << QStringList{u"A\\1"_qs} << u"see A\\1 here"_qs;
        // W0 to W149 fill the 150 places, so "Last" is entry 151 and its word keeps the small
        // letter.
        QStringList many;
        for (int i = 0; i < 150; ++i)
            many << u"W%1"_qs.arg(i);
        many << u"Last"_qs;
        QTest::newRow("only the first 150") << u"w0 w149 last"_qs << many << u"W0 W149 last"_qs;
    }
    void restoresVocabularySpelling()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, vocabulary);
        QFETCH(QString, expected);
        QCOMPARE(VoiceMemo::withVocabulary(text, vocabulary), expected);
    }

    void choosesTheLanguage()
    {
        QTemporaryDir folder;
        const std::optional<VoiceMemo::SpeechModel> model = VoiceMemo::SpeechModel::installed(
            fakeSpeechModel(folder.path()));
        QVERIFY(model);
        // The first language is passed over because the model is English; the second is taken as
        // it stands, region included. Without an English one in the list the answer is en-US.
        QCOMPARE(VoiceMemo::locale({u"de-DE"_qs, u"en-GB"_qs}, model), std::optional(u"en-GB"_qs));
        QCOMPARE(VoiceMemo::locale({u"de-DE"_qs}, model), std::optional(u"en-US"_qs));
        QCOMPARE(VoiceMemo::locale({}, model), std::optional(u"en-US"_qs));
        // Without a model there is no locale, even for a language that would fit.
        QCOMPARE(VoiceMemo::locale({u"en-US"_qs}, std::nullopt), std::nullopt);
        // One missing part is enough for the folder not to count as a model.
        QFile::remove(folder.path() + u"/cmudict-en-us.dict"_qs);
        QVERIFY(!VoiceMemo::SpeechModel::installed(folder.path()));
    }

    void init()
    {
        m_tools.reset(new QTemporaryDir);
        // Links in a folder of the test's own let a test take a tool away by removing the link,
        // while the fixture stays.
        for (const QString& tool : {u"ffmpeg"_qs, u"pocketsphinx_continuous"_qs})
            QFile::link(test::fixturePath(u"bin/media/"_qs + tool), m_tools->path() + u'/' + tool);
        qputenv("TAVRIN_TOOL_PATH", m_tools->path().toUtf8());
        m_ffmpeg.reset(new test::FakeTool(u"ffmpeg"_qs));
        m_sphinx.reset(new test::FakeTool(u"pocketsphinx_continuous"_qs));
        m_model = fakeSpeechModel(m_tools->path() + u"/model"_qs);
        // The leading dash makes the bare file name look like an option to a command line tool.
        m_memo = m_tools->path() + u"/-memo.m4a"_qs;
        test::writeFile(m_memo, "audio");
    }

    void decodesThenRecognises()
    {
        m_sphinx->write(u"output"_qs, "idea for tavrin\n\nsecond thought\n");
        // Lets the memo be passed by its bare name, "-memo.m4a". The decoder must still receive
        // the full path, which starts with a slash and cannot be read as an option.
        QDir::setCurrent(m_tools->path());
        QCOMPARE(VoiceMemo::transcribe(u"-memo.m4a"_qs, {u"Tavrin"_qs}, 10s, {}, m_model),
                 u"idea for Tavrin second thought"_qs);
        const QStringList decode = memoArguments(m_ffmpeg->calls().value(0));
        // The name of the WAV file is chosen during the run, so it is taken from the decoder's
        // call. What is checked is that the recogniser gets the same file as its -infile.
        const QString wav = decode.last();
        // The size limit after -fs is worked out from the memo: 5 × 64 = 320, plus 65536 is 65856,
        // plus 44 bytes of WAV header is 65900.
        QCOMPARE(decode,
                 (QStringList{u"-nostdin"_qs, u"-hide_banner"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-i"_qs,
                              m_memo, u"-vn"_qs, u"-ac"_qs, u"1"_qs, u"-ar"_qs, u"16000"_qs, u"-acodec"_qs,
                              // "audio": 5 bytes, 64 times that and 64 KiB, and the header
                              u"pcm_s16le"_qs, u"-fs"_qs, u"65900"_qs, u"-f"_qs, u"wav"_qs, wav}));
        QCOMPARE(memoArguments(m_sphinx->calls().value(0)),
                 (QStringList{u"-infile"_qs, wav, u"-hmm"_qs, m_model + u"/en-us"_qs, u"-lm"_qs,
                              m_model + u"/en-us.lm.bin"_qs, u"-dict"_qs, m_model + u"/cmudict-en-us.dict"_qs,
                              u"-logfn"_qs, u"/dev/null"_qs}));
        QVERIFY(!QFileInfo::exists(wav)); // the work folder is gone
    }

    // The failures follow the order of the work: memo, model, decoder, recogniser. The steps share
    // the fakes, so each one has to clear what would stop the run before the point it tests.
    void reportsEachFailure()
    {
        QVERIFY_THROWS_EXCEPTION(VoiceMemo::RecognitionFailed,
                                 VoiceMemo::transcribe(m_memo + u".missing"_qs, {}, 10s, {}, m_model));
        // A missing memo is noticed before any tool is started.
        QVERIFY(m_ffmpeg->calls().isEmpty());
        QVERIFY_THROWS_EXCEPTION(VoiceMemo::LanguageNotSupported,
                                 VoiceMemo::transcribe(m_memo, {}, 10s, {}, m_tools->path() + u"/no-model"_qs));
        m_ffmpeg->write(u"fail"_qs, "Invalid data found when processing input\n");
        // Written out instead of using the macro because the message is compared too: it carries
        // the decoder's own error text, without the final newline.
        try {
            VoiceMemo::transcribe(m_memo, {}, 10s, {}, m_model);
            QFAIL("a recording that does not decode is no transcript");
        } catch (const VoiceMemo::RecognitionFailed& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     u"The recording cannot be decoded: Invalid data found when processing input"_qs);
        }
        // No step so far may have reached the recogniser, the failed decoding included.
        QVERIFY(m_sphinx->calls().isEmpty());
        // Decoding has to work again, or the next failure would come from the decoder and not from
        // the recogniser's exit code.
        QFile::remove(m_ffmpeg->folder() + u"/fail"_qs);
        m_sphinx->write(u"exit"_qs, "1");
        QVERIFY_THROWS_EXCEPTION(VoiceMemo::RecognitionFailed, VoiceMemo::transcribe(m_memo, {}, 10s, {}, m_model));
        QFile::remove(m_tools->path() + u"/pocketsphinx_continuous"_qs);
        QVERIFY_THROWS_EXCEPTION(VoiceMemo::RecognitionFailed, VoiceMemo::transcribe(m_memo, {}, 10s, {}, m_model));
    }

    void aSlowRecogniserTimesOut()
    {
        m_sphinx->write(u"sleep"_qs, "20");
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(VoiceMemo::TimedOut, VoiceMemo::transcribe(m_memo, {}, 800ms, {}, m_model));
        // The bound is ten times the 800 ms allowed, which leaves room for a slow machine.
        QVERIFY2(clock.elapsed() < 8000, "the time-out ends the recogniser");
        QCOMPARE(QString::fromUtf8(VoiceMemo::TimedOut().what()), u"Speech recognition took too long."_qs);
    }

    // The real tools: a memo spoken by espeak-ng, stored as M4A, recognised by pocketsphinx.
    void transcribesASpokenMemo()
    {
        qunsetenv("TAVRIN_TOOL_PATH");
        // scripts/install-deps brings all of them: a machine without one is not set up.
        for (const QString& tool : {u"espeak-ng"_qs, u"ffmpeg"_qs, u"pocketsphinx_continuous"_qs})
            QVERIFY2(ToolLocator::find(tool), qPrintable(tool + u" is not installed"_qs));
        QVERIFY2(VoiceMemo::SpeechModel::installed(), "the pocketsphinx-en-us model is not installed");
        const QString wav = m_tools->path() + u"/spoken.wav"_qs;
        const QString m4a = m_tools->path() + u"/spoken.m4a"_qs;
        test::run(*ToolLocator::find(u"espeak-ng"_qs),
                  {u"-v"_qs, u"en-us"_qs, u"-s"_qs, u"140"_qs, u"-w"_qs, wav,
                   u"remember to call the office about the new project tomorrow morning"_qs});
        test::run(*ToolLocator::find(u"ffmpeg"_qs),
                  {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-i"_qs, wav, u"-c:a"_qs, u"aac"_qs, m4a});
        // No model is passed, so the installed one checked above is used.
        const QString heard = VoiceMemo::transcribe(m4a, {}, 90s);
        // Short words such as "to" and "the" are left out, as finding them would say little about
        // the recognition.
        const QStringList expected{u"remember"_qs, u"call"_qs,     u"office"_qs, u"new"_qs,
                                   u"project"_qs,  u"tomorrow"_qs, u"morning"_qs};
        // Recognition is not exact, so half is enough: 4 of the 7 words pass (0.57), 3 do not
        // (0.43).
        QVERIFY2(wordsHeard(expected, heard) >= 0.5, qPrintable(u"heard: "_qs + heard));
    }

    // The real decoder on a memo of silence longer than is transcribed, under a file size limit
    // of 20 MiB that 10 minutes of PCM (19.2 MB) keep and 11 minutes (21.1 MB) pass: it stops at
    // the bound and the memo is refused as too long, however long its sound.
    void aMemoPastTheBoundIsNotDecodedWhole_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("11 minutes of silence") << 660;
        QTest::newRow("24 hours of silence") << 86400;
    }
    void aMemoPastTheBoundIsNotDecodedWhole()
    {
        QFETCH(int, seconds);
        qunsetenv("TAVRIN_TOOL_PATH");
        QVERIFY2(ToolLocator::find(u"ffmpeg"_qs), "ffmpeg is not installed");
        const QString flac = m_tools->path() + u"/silence.flac"_qs;
        // Made in pieces of a minute, looped: the encoder's work stays small.
        const QString minute = m_tools->path() + u"/minute.flac"_qs;
        test::run(*ToolLocator::find(u"ffmpeg"_qs),
                  {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                   u"anullsrc=r=8000:cl=mono"_qs, u"-t"_qs, u"60"_qs, minute});
        // -stream_loop counts the repeats after the first pass, hence the minus 1: 660 / 60 - 1 =
        // 10 repeats make 11 minutes. Copying the stream avoids encoding it again.
        test::run(*ToolLocator::find(u"ffmpeg"_qs),
                  {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-stream_loop"_qs, QString::number(seconds / 60 - 1),
                   u"-i"_qs, minute, u"-c"_qs, u"copy"_qs, flac});
        QVERIFY(QFileInfo(flac).size() < 32 << 20); // 14 MB for the day, whose PCM is 2.7 GB
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again afterwards. Child processes inherit the limit, so it applies to
        // the decoder: 16000 samples of 2 bytes are 32000 bytes a second, and 660 seconds of that
        // exceed 20 MiB.
        const rlimit fileLimit{rlim_t(20) << 20, before.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &fileLimit) == 0);
        // The limit holds for the whole test process, and QFAIL returns early, so the guard puts
        // the old value back on every way out.
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_FSIZE, &before); });
        // The recogniser is never reached: an empty model folder stands in for the installed one.
        try {
            VoiceMemo::transcribe(flac, {}, 90s, {}, m_model);
            QFAIL("a memo past the bound gave a transcript");
        } catch (const VoiceMemo::TooLong&) {
        } catch (const std::exception& error) {
            // Only TooLong passes. Another exception, such as one for a decoder that ran into the
            // file limit, fails the row and shows its text.
            QFAIL(error.what());
        }
    }

private:
    // Owns the folder that holds the tool links, the model and the memo; replacing it in init()
    // deletes the previous one with its files.
    std::unique_ptr<QTemporaryDir> m_tools;
    std::unique_ptr<test::FakeTool> m_ffmpeg;
    std::unique_ptr<test::FakeTool> m_sphinx;
    QString m_model;
    QString m_memo;
};

TAVRIN_TEST(VoiceMemoTest)
#include "VoiceMemoTest.moc"
