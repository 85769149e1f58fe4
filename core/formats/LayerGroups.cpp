/*
 * Collects runs of record numbers into layers keyed by a text value. Values are matched byte for
 * byte, first against the previous one, then in a hash index; an unknown value opens a new layer
 * at the end of the list.
 */
#include "core/formats/LayerGroups.h"

#include <array>

namespace quillmere {

int layerAliasRank(QByteArrayView name)
{
    static const std::array<QByteArrayView, kLayerAliases> aliases{"category", "layer", "folder", "group"};
    for (int i = 0; i < kLayerAliases; ++i)
        if (name.compare(aliases[std::size_t(i)], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype LayerGroups::layerOf(QByteArrayView value)
{
    const std::string_view text(value.data(), std::size_t(value.size()));
    if (lastLayer_ >= 0 && lastValue_ == text)
        return lastLayer_;
    qsizetype layer = 0;
    if (const auto found = index_.find(text); found != index_.end()) {
        layer = found->second;
    } else {
        // The index is taken before the append below, so it is the new layer's own position.
        layer = layers_.size();
        index_.emplace(std::string(text), layer);
        PoiLayer made;
        made.name = QString::fromUtf8(value);
        layers_.append(std::move(made));
    }
    lastValue_.assign(text);
    lastLayer_ = layer;
    return layer;
}

void LayerGroups::add(quint32 firstRecord, quint32 count, QByteArrayView value)
{
    if (!started_) {
        started_ = true;
        // Recurses only once, as started_ is already set: a first run at 3 puts records 0 to 2 in
        // the empty value's layer.
        if (firstRecord > 0)
            add(0, firstRecord, {});
    }
    QList<quint32> &records = layers_[layerOf(value)].records;
    for (quint32 r = firstRecord; r < firstRecord + count; ++r)
        records.append(r);
}

} // namespace quillmere
