#pragma once

#include "core/formats/PoiLayers.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quillmere {

// The column (CSV) or property (GeoJSON) that names a record's layer:
// `category`, `layer`, `folder` or `group`, letter case ignored; the rank
// of `name` among them (0 for `category`: the lower rank wins), -1 when it
// is none of them. `name` is trimmed of blanks already.
int layerAliasRank(QByteArrayView name);
constexpr int kLayerAliases = 4;

// Groups records into layers by the text of that column or property, in
// order of first appearance. An empty value is a layer too, with an empty
// name. A file without the column or property never makes one of these.
class LayerGroups {
public:
    // `count` records from `firstRecord` on have `value` (UTF-8, trimmed). Records
    // before the first ones given have none: they form the empty value's
    // layer.
    void add(quint32 firstRecord, quint32 count, QByteArrayView value);
    bool started() const { return started_; }
    QList<PoiLayer> take() { return std::move(layers_); }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    qsizetype layerOf(QByteArrayView value);

    QList<PoiLayer> layers_;
    std::unordered_map<std::string, qsizetype, TextHash, std::equal_to<>> index_;
    bool started_ = false;
    // The previous record's value and layer: files sorted by their column
    // look nothing up.
    std::string lastValue_;
    qsizetype lastLayer_ = -1;
};

} // namespace quillmere
