// An "action" frame of the live link, as the testing service sends it: read into the action it
// asks for or the refusal, and its texts matched and checked against the deny list as the live
// actions do. A taken tap names a trimmed, non-empty text or a finite point; a scroll one of
// the four directions; a refusal is never empty.

#include "QuillonKit/Live/QVNLiveActionRequest.h"
#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Live/QVNTextMatch.h"

#include <QJsonDocument>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin::quillon;

namespace {

void matchAndCheck(const QString& text)
{
    (void)liveDeny::refusal(text);
    const QList<QVNMatchable> candidates{QVNMatchable{{text, QString()}, QStringLiteral("button"), QRectF(0, 0, 1, 1)},
                                         QVNMatchable{{QStringLiteral("Save")}, QStringLiteral("text"), QRectF()}};
    const auto best = textMatch::best(text, candidates);
    if (best && (*best < 0 || *best >= candidates.size()))
        std::abort();
    if (!textMatch::normalized(text).isEmpty() && !textMatch::best(text, candidates.mid(0, 1)))
        std::abort(); // a text always finds itself
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const auto read = QVNLiveActionRequest::read(document.object());
    if (const auto* refused = std::get_if<QVNLiveActionError>(&read)) {
        if (refused->description().isEmpty())
            std::abort();
        return 0;
    }
    const auto& action = std::get<QVNLiveActionRequest::Action>(read);
    if (const auto* tap = std::get_if<QVNLiveActionRequest::TapText>(&action)) {
        if (tap->text.isEmpty() || tap->text != tap->text.trimmed())
            std::abort();
        matchAndCheck(tap->text);
    } else if (const auto* point = std::get_if<QVNLiveActionRequest::TapPoint>(&action)) {
        if (!std::isfinite(point->point.x()) || !std::isfinite(point->point.y()))
            std::abort();
    } else if (const auto* typing = std::get_if<QVNLiveActionRequest::Type>(&action)) {
        matchAndCheck(typing->text);
        if (typing->fieldLabel)
            matchAndCheck(*typing->fieldLabel);
    } else if (const auto* scrolling = std::get_if<QVNLiveActionRequest::Scroll>(&action)) {
        const QString& way = scrolling->direction;
        if (way != u"up" && way != u"down" && way != u"left" && way != u"right")
            std::abort();
    }
    return 0;
}
