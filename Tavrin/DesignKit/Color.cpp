#include "Tavrin/DesignKit/Color.h"

namespace tavrin::Color {

namespace {

bool isAlphanumeric(char32_t codePoint)
{
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

bool isHexDigit(char32_t codePoint)
{
    return (codePoint >= U'0' && codePoint <= U'9') || (codePoint >= U'a' && codePoint <= U'f')
        || (codePoint >= U'A' && codePoint <= U'F');
}

} // namespace

QColor systemPurple()
{
    return QColor(0xAF, 0x52, 0xDE);
}

QColor hex(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = codePoints.size();
    while (begin < end && !isAlphanumeric(codePoints.at(begin)))
        ++begin;
    while (end > begin && !isAlphanumeric(codePoints.at(end - 1)))
        --end;
    if (end - begin != 6)
        return systemPurple();
    QString digits;
    for (qsizetype at = begin; at < end; ++at) {
        if (!isHexDigit(codePoints.at(at)))
            return systemPurple();
        digits.append(QChar(static_cast<char16_t>(codePoints.at(at))));
    }
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace tavrin::Color
