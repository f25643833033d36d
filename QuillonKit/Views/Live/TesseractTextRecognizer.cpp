#include "QuillonKit/Views/Live/TesseractTextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

// The OpenMP run time's own entry point (libgomp, which the engine's library is built with),
// declared here as omp.h is the compiler's and the clang tools find none of their own.
extern "C" void omp_set_max_active_levels(int levels);

namespace tavrin::quillon {

namespace {

// The engine's library splits each text line over a team of OpenMP threads. On a busy machine
// those threads spin waiting for each other, and one recognition that takes a core a fraction of
// a second takes many seconds, past the live link's time limit. With no parallel level allowed,
// every region of the engine runs on the calling thread alone. The setting is the calling
// thread's, and the pool hands each recognition to whichever of its threads is free: it is set
// before every call.
void recognizeOnThisThreadAlone()
{
    omp_set_max_active_levels(0);
}

bool stopRequested(void* token, int /*words*/)
{
    return static_cast<const std::stop_token*>(token)->stop_requested();
}

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer() = default;
TesseractTextRecognizer::~TesseractTextRecognizer()
{
    if (m_engine)
        m_engine->End();
}

bool TesseractTextRecognizer::ready()
{
    if (m_loaded || m_failed)
        return m_loaded;
    m_engine = std::make_unique<tesseract::TessBaseAPI>();
    if (m_engine->Init(nullptr, "deu+eng", tesseract::OEM_LSTM_ONLY) != 0) {
        m_failed = true;
        m_engine.reset();
        return false;
    }
    m_engine->SetVariable("debug_file", "/dev/null");
    m_engine->SetPageSegMode(tesseract::PSM_AUTO);
    m_loaded = true;
    return true;
}

std::optional<QList<QVNRecognisedLine>> TesseractTextRecognizer::recognize(const QImage& image,
                                                                           const std::stop_token& stop)
{
    const std::lock_guard hold(m_lock);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QList<QVNRecognisedLine>();
    recognizeOnThisThreadAlone();
    if (!ready())
        return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    m_engine->SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    m_engine->SetSourceResolution(qRound(96 * image.devicePixelRatio()));
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    QList<QVNRecognisedLine> lines;
    const bool failed = m_engine->Recognize(&monitor) != 0;
    if (failed || stop.stop_requested()) {
        m_engine->Clear();
        if (stop.stop_requested())
            return lines;
        return std::nullopt;
    }
    std::unique_ptr<tesseract::ResultIterator> line(m_engine->GetIterator());
    const double width = grey.width();
    const double height = grey.height();
    if (line) {
        do {
            const std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            if (!text || !line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            QString said = QString::fromUtf8(text.get());
            while (said.endsWith(u'\n'))
                said.chop(1); // the engine ends every line with one
            lines.append({said, QRectF(left / width, top / height, (right - left) / width, (bottom - top) / height)});
        } while (line->Next(tesseract::RIL_TEXTLINE));
    }
    m_engine->Clear();
    return lines;
}

} // namespace tavrin::quillon
