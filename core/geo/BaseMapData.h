#pragma once

#include <QByteArrayView>
#include <QPointF>

#include <optional>
#include <vector>

namespace quillmere {

// The offline base map as scripts/make-basemap writes it (land rings and
// country borders from Natural Earth), decoded into longitude/latitude
// points in degrees (x = longitude, y = latitude).
class BaseMapData {
public:
    using Line = std::vector<QPointF>;

    std::vector<Line> land;    // closed rings, outer ones and holes alike
    std::vector<Line> borders; // open lines between two countries

    // nullopt for data that is not such a file or is cut short.
    static std::optional<BaseMapData> decode(QByteArrayView bytes);
};

} // namespace quillmere
