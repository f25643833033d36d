#pragma once

// Text recognition by Tesseract with its German and English models, loaded on first use and kept
// (the process has one recogniser, screenOCR::systemRecognizer). Each recognition runs on its
// caller's thread alone. The engine's progress monitor asks the stop token, so a recognition
// past its time ends early.

#include "QuillonKit/Views/Live/QVNTextRecognizer.h"

#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace tavrin::quillon {

class TesseractTextRecognizer final : public QVNTextRecognizer {
public:
    TesseractTextRecognizer();
    ~TesseractTextRecognizer() override;

    std::optional<QList<QVNRecognisedLine>> recognize(const QImage& image, const std::stop_token& stop) override;

private:
    bool ready();

    std::mutex m_lock; // one engine, one image at a time
    std::unique_ptr<tesseract::TessBaseAPI> m_engine;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace tavrin::quillon
