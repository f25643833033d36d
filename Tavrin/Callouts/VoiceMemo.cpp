/*
 * Turns one recording into text by running two external programs in turn: ffmpeg writes a WAV file
 * into a work folder and pocketsphinx reads it from there. transcribe() drives the sequence: it
 * checks the model, the recogniser and the recording, then decodes, recognises, joins the
 * utterances and restores the vocabulary's spelling. One deadline, taken at the start, covers both
 * programs, and the work folder has to outlive both. Failures leave as exceptions, so an empty
 * transcript means that nothing was recognised.
 */
#include "Tavrin/Callouts/VoiceMemo.h"

#include "Tavrin/Callouts/VoiceMemoErrors.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/RemovalWalker.h"
#include "common/ToolLocator.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace tavrin::VoiceMemo {
namespace {

using Clock = std::chrono::steady_clock;

QString requiredTool(const QString& name, const QString& purpose)
{
    const std::optional<QString> tool = ToolLocator::find(name);
    if (!tool)
        throw RecognitionFailed(QStringLiteral("Speech recognition needs ") + name + QStringLiteral(" to ") + purpose
                                + QStringLiteral(", and it is not installed."));
    return *tool;
}

// Runs one step of the transcription within what is left of the time-out.
ProcessResult runStep(const QString& program, const QStringList& arguments, Clock::time_point deadline,
                      std::stop_token stop)
{
    // Each step gets what the earlier ones left: with a 90 s time-out and 20 s spent on decoding,
    // the recogniser gets 70 s. The cast cuts down to whole milliseconds, so less than one left
    // counts as timed out and no program is started.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= std::chrono::milliseconds(0))
        throw TimedOut();
    ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.timeout = left;
    request.stop = std::move(stop);
    request.gated = true;
    request.decoding = ProcessRequest::Decoding::lenient;
    ProcessResult result;
    try {
        result = ProcessRunner::run(request);
    } catch (const LaunchError& error) {
        // A program that cannot start becomes RecognitionFailed, so callers need not know
        // LaunchError; other exceptions of the runner pass through unchanged.
        throw RecognitionFailed(QString::fromStdString(error.what()));
    }
    if (result.timedOut)
        throw TimedOut();
    return result;
}

// Removes itself with everything in it on every way out.
class MemoFolder final {
public:
    MemoFolder()
        : m_path(locations::cacheDir() + QStringLiteral("/voice-memo-")
                 + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        if (!locations::ensureDir(m_path))
            throw RecognitionFailed(QStringLiteral("No work folder for speech recognition: ") + m_path);
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~MemoFolder() { RemovalWalker::removeTree(m_path); }
    // A copy would hold the same path, and whichever object went first would delete the folder
    // under the other.
    MemoFolder(const MemoFolder&) = delete;
    MemoFolder& operator=(const MemoFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The recording as 16 kHz mono PCM, the only input the recogniser reads; no more of it than
// decodedBound() of the recording's size.
QString decode(const QString& file, const QString& folder, Clock::time_point deadline, std::stop_token stop)
{
    const QString ffmpeg = requiredTool(QStringLiteral("ffmpeg"), QStringLiteral("read the recording"));
    const QString wav = folder + QStringLiteral("/memo.wav");
    const qint64 bound = decodedBound(QFileInfo(file).size());
    // One channel, 16000 samples a second and 16 bits are the figures pcmPerSecond in
    // decodedBound() counts with, so they must change together. -vn leaves out video, and
    // -loglevel error keeps progress chatter out of the error output, which goes into the
    // exception's message.
    const ProcessResult result = runStep(ffmpeg,
                                         {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                                          QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                          QStringLiteral("-i"), file, QStringLiteral("-vn"), QStringLiteral("-ac"),
                                          QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("16000"),
                                          QStringLiteral("-acodec"), QStringLiteral("pcm_s16le"), QStringLiteral("-fs"),
                                          QString::number(bound), QStringLiteral("-f"), QStringLiteral("wav"), wav},
                                         deadline, std::move(stop));
    if (!result.succeeded() || !QFileInfo::exists(wav))
        throw RecognitionFailed(QStringLiteral("The recording cannot be decoded: ") + result.errorOutput.trimmed());
    // The decoder stops once the file reaches the bound: there was more sound.
    if (QFileInfo(wav).size() >= bound)
        throw TooLong();
    return wav;
}

} // namespace

qint64 decodedBound(qint64 size)
{
    constexpr qint64 pcmPerSecond = 32000;
    constexpr qint64 wavHeader = 44;
    // 10,000 bytes give 640,000 + 65,536 + 44 = 705,580 bytes, about 22 s of sound. From 298,976
    // bytes on, the ten-minute limit decides and the bound stays at 19,200,044. A negative size
    // counts as 0.
    return std::min(mostSeconds * pcmPerSecond, std::max<qint64>(size, 0) * 64 + 65536) + wavHeader;
}

std::optional<SpeechModel> SpeechModel::installed(const QString& folder)
{
    SpeechModel model{folder + QStringLiteral("/en-us"), folder + QStringLiteral("/en-us.lm.bin"),
                      folder + QStringLiteral("/cmudict-en-us.dict")};
    if (!QFileInfo(model.acoustic).isDir() || !QFileInfo::exists(model.languageModel)
        || !QFileInfo::exists(model.dictionary))
        return std::nullopt;
    return model;
}

QString SpeechModel::defaultFolder()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us");
}

std::optional<QString> locale(const QStringList& preferred, const std::optional<SpeechModel>& model)
{
    if (!model)
        return std::nullopt;
    // The appended "en-US" matches when nothing before it does, so with a model there is a result:
    // {"de-DE"} gives "en-US", {"de-DE", "en-GB"} gives "en-GB".
    for (const QString& candidate : preferred + QStringList{QStringLiteral("en-US")})
        if (QLocale(candidate).language() == QLocale::English)
            return candidate;
    return std::nullopt;
}

QString transcribe(const QString& file, const QStringList& vocabulary, std::chrono::milliseconds timeout,
                   std::stop_token stop, const QString& modelFolder)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    const QStringList preferred = QLocale().uiLanguages();
    const std::optional<SpeechModel> model = SpeechModel::installed(modelFolder);
    // Only the presence of a locale matters here, not which one. locale() answers nothing without
    // a model, so passing this check is also what allows model-> to be used further down.
    if (!locale(preferred, model))
        throw LanguageNotSupported(preferred.value(0, QStringLiteral("?")));
    const QString recogniser = requiredTool(QStringLiteral("pocketsphinx_continuous"),
                                            QStringLiteral("recognise speech"));
    const QFileInfo recording(file);
    if (!recording.isFile() || !recording.isReadable())
        throw RecognitionFailed(QStringLiteral("The recording cannot be read: ") + file);
    const MemoFolder folder;
    // An absolute path never reads as an option of the tools.
    const QString wav = decode(recording.absoluteFilePath(), folder.path(), deadline, stop);
    const ProcessResult result = runStep(recogniser,
                                         {QStringLiteral("-infile"), wav, QStringLiteral("-hmm"), model->acoustic,
                                          QStringLiteral("-lm"), model->languageModel, QStringLiteral("-dict"),
                                          model->dictionary, QStringLiteral("-logfn"), QStringLiteral("/dev/null")},
                                         deadline, std::move(stop));
    if (!result.succeeded())
        throw RecognitionFailed(QStringLiteral("Speech recognition failed: ") + result.errorOutput.trimmed());
    // Joined before the spelling is restored, so that a phrase the recogniser split over two
    // utterances is still found.
    return withVocabulary(joinUtterances(result.output), vocabulary);
}

QString joinUtterances(const QString& output)
{
    QStringList pieces;
    for (const QString& line : output.split(u'\n'))
        if (const QString piece = line.trimmed(); !piece.isEmpty())
            pieces << piece;
    return pieces.join(u' ');
}

QString withVocabulary(const QString& text, const QStringList& vocabulary)
{
    QString result = text;
    // Entries work one after another on the same text, so a later one can respell part of an
    // earlier one: "Blue Fox" followed by "fox" turns "the blue fox" into "the Blue fox".
    for (const QString& entry : vocabulary.mid(0, vocabularyLimit)) {
        const QString word = entry.trimmed();
        if (word.isEmpty())
            continue;
        // The neighbours may be neither letter nor digit: "Ada" is found in "ada's" but not in
        // "adam" or "ada2". Unlike \\b, this also works for an entry that ends in a sign, such as
        // "C++"; escape() takes such signs literally.
        const QRegularExpression pattern(
            QStringLiteral("(?<![\\p{L}\\d])") + QRegularExpression::escape(word) + QStringLiteral("(?![\\p{L}\\d])"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        // Spliced by hand: a replacement text would read "\\1" in an entry as a group.
        QString spelled;
        qsizetype from = 0;
        // The match offsets refer to `result`, which therefore stays unchanged until the loop
        // ends; `from` is the end of the last match. Without a match the whole text is copied as
        // it was.
        for (const QRegularExpressionMatch& match : pattern.globalMatch(result)) {
            spelled += QStringView(result).sliced(from, match.capturedStart() - from) + word;
            from = match.capturedEnd();
        }
        result = spelled + QStringView(result).sliced(from);
    }
    return result;
}

} // namespace tavrin::VoiceMemo
