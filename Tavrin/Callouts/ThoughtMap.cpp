/*
 * Turns a list of callouts into map pins and the side column's text, with no state kept between
 * calls. pins() groups by the key from cellKey(), then sorts and averages each group; the text
 * functions take its result and rely on its promises: no pin is empty, its finds are newest first,
 * and each has a place. Pins made any other way must keep these too, since front() and the place
 * are read unchecked.
 */
#include "Tavrin/Callouts/ThoughtMap.h"

#include "Tavrin/Callouts/CalloutText.h"
#include "common/Text.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tavrin::thoughtMap {

namespace {

constexpr double cellsPerDegree = 750;

} // namespace

QString Pin::id() const
{
    return cellKey(latitude, longitude).value_or(QString());
}

// Two places share a pin exactly when their keys are equal: 52.5163, 13.3777 gives 39387.2 and
// 10033.3, so "39387,10033". Non-finite values are turned away first because converting them to an
// integer is undefined.
std::optional<QString> cellKey(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return std::nullopt;
    // Rounds down rather than towards zero: -0.001° falls in cell -1, where truncation would put
    // it in cell 0 and make the cells at the equator and the zero meridian twice as wide.
    const auto cell = [](double degrees) { return qint64(std::floor(degrees * cellsPerDegree)); };
    return QString::number(cell(latitude)) + u',' + QString::number(cell(longitude));
}

std::vector<Pin> pins(const std::vector<Find>& finds)
{
    // Holds positions in `result`, not pointers, because growing the vector may move its pins.
    QHash<QString, qsizetype> groupOf;
    std::vector<Pin> result;
    for (const Find& find : finds) {
        if (!find.place)
            continue;
        const std::optional<QString> key = cellKey(find.place->latitude, find.place->longitude);
        if (!key)
            continue;
        auto found = groupOf.constFind(*key);
        // The size is taken before the new pin is appended, so it is that pin's position.
        if (found == groupOf.cend())
            found = groupOf.insert(*key, qsizetype(result.size())), result.emplace_back();
        result[size_t(*found)].finds.push_back(find);
    }
    for (Pin& pin : result) {
        // Must come before the pins themselves are sorted, as that comparison reads the newest
        // callout from the front. Equal times keep their input order.
        std::stable_sort(pin.finds.begin(), pin.finds.end(),
                         [](const Find& a, const Find& b) { return a.capturedAt > b.capturedAt; });
        double latitudes = 0;
        double longitudes = 0;
        for (const Find& find : pin.finds) {
            latitudes += find.place->latitude;
            longitudes += find.place->longitude;
        }
        pin.latitude = latitudes / double(pin.finds.size());
        pin.longitude = longitudes / double(pin.finds.size());
    }
    std::stable_sort(result.begin(), result.end(), [](const Pin& a, const Pin& b) {
        if (a.finds.size() != b.finds.size())
            return a.finds.size() > b.finds.size();
        return a.finds.front().capturedAt > b.finds.front().capturedAt;
    });
    return result;
}

// Counts only callouts held by pins, so those without a usable place are not in the total.
QString summary(const std::vector<Pin>& pins)
{
    qsizetype thoughts = 0;
    for (const Pin& pin : pins)
        thoughts += qsizetype(pin.finds.size());
    return text::counted(thoughts, QStringLiteral("thought"), QStringLiteral("thoughts")) + QStringLiteral(" in ")
        + text::counted(qsizetype(pins.size()), QStringLiteral("place"), QStringLiteral("places"));
}

// Only the newest callout is asked: a name on an older one in the same pin is not used.
QString placeName(const Pin& pin)
{
    return pin.finds.front().place->name.value_or(QString());
}

QString placeLabel(const Pin& pin)
{
    const QString name = placeName(pin);
    if (!name.isEmpty())
        return name;
    return QString::asprintf("%.3f, %.3f", pin.latitude, pin.longitude);
}

// Key and place both carry the cell key rather than a row number, so a line stays recognisable
// when the pins change order.
std::vector<SideLine> placeLines(const std::vector<Pin>& pins)
{
    std::vector<SideLine> lines;
    for (const Pin& pin : pins) {
        const Find& newest = pin.finds.front();
        lines.push_back({QStringLiteral("place:") + pin.id(), placeLabel(pin),
                         CalloutText::rowWords(newest.title.value_or(newest.rawValue)),
                         QString::number(pin.finds.size()), pin.id(), std::nullopt});
    }
    return lines;
}

std::vector<SideLine> calloutLines(const Pin& pin)
{
    std::vector<SideLine> lines;
    for (const Find& find : pin.finds)
        lines.push_back({QStringLiteral("callout:") + find.id.toString(QUuid::WithoutBraces),
                         CalloutText::rowWords(find.title.value_or(find.rawValue)),
                         CalloutText::captureTime(find.capturedAt), QString(), std::nullopt,
                         CalloutText::route(find.id)});
    return lines;
}

} // namespace tavrin::thoughtMap
