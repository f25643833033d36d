#pragma once

// A coarse outline of the world's land masses for the offline thought map: a few dozen points
// per continent, drawn by hand from common knowledge of the coastlines, as polygons of
// (longitude, latitude) in degrees. Enough to see where on earth a pin stands; no map tiles
// are ever fetched.

#include <QPolygonF>

#include <vector>

namespace tavrin::worldOutline {

const std::vector<QPolygonF>& landMasses();

} // namespace tavrin::worldOutline
