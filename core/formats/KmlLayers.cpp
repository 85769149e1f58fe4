/*
 * Sorts the records of a KML document into layers while its elements are still being read, and
 * works out one icon per layer at the end. Folder calls open and close the current layer, and each
 * placemark adds a run of record numbers and a styleUrl count to that layer, or to the loose one
 * when no folder is open. Styles and StyleMaps only fill lookup tables, because a definition may
 * follow its use. When a document was read in two halves, append() must join them before take(),
 * which resolves the icons, expands the runs into index lists and leaves the object empty.
 */
#include "core/formats/KmlLayers.h"

#include "core/Utf8PoiText.h"

#include <QByteArrayView>
#include <QHash>

#include <utility>

namespace quillmere {

namespace {

// The distinct styleUrls counted per layer: files that give each placemark
// a style of its own (as some exports do) cost no memory per placemark;
// the icon is then the most used of the first ones.
constexpr std::size_t kMaxStyleUses = 1024;
// StyleMaps that lead to StyleMaps are followed this far.
constexpr int kMaxStyleHops = 4;

std::string_view trimmed(std::string_view text)
{
    const QByteArrayView t = trimmedUtf8Blanks(QByteArrayView(text.data(), qsizetype(text.size())));
    return std::string_view(t.data(), std::size_t(t.size()));
}

} // namespace

void KmlLayers::folderStarts(bool continued)
{
    // Nested folders only move the depth: for B inside A it goes 1, 2, 1, 0, and only A, met at
    // depth 0, makes a layer.
    if (folderDepth_++ > 0)
        return;
    Layer layer;
    layer.continued = continued;
    layers_.push_back(std::move(layer));
    current_ = layers_.size() - 1;
}

void KmlLayers::folderEnds()
{
    // The zero test keeps an unmatched end from taking the depth below zero. A continued folder
    // stays even without records, so that append() can still hand its name to the first half's
    // layer.
    if (folderDepth_ == 0 || --folderDepth_ > 0)
        return;
    // A folder without placemarks is no layer: a file of empty folders
    // costs nothing.
    if (current_ != kNone && current_ == layers_.size() - 1 && layers_.back().records == 0 &&
        !layers_.back().continued)
        layers_.pop_back();
    current_ = kNone;
}

void KmlLayers::setLayerName(std::string_view name)
{
    // The flag, not the text, tells whether a name was seen, so a blank first name also shuts out
    // later ones.
    if (current_ == kNone || layers_[current_].named)
        return;
    layers_[current_].name.assign(trimmed(name));
    layers_[current_].named = true;
}

void KmlLayers::setDocumentName(std::string_view name)
{
    if (documentNamed_)
        return;
    documentName_.assign(trimmed(name));
    documentNamed_ = true;
}

void KmlLayers::countUse(Layer &layer, std::string_view url, std::size_t placemarks)
{
    // Neighbouring placemarks often share a style, so the previous entry is tried before the hash
    // lookup. The size test covers a layer with no uses yet, where lastUse is 0 but points at
    // nothing.
    if (layer.lastUse < layer.uses.size() && layer.uses[layer.lastUse].url == url) {
        layer.uses[layer.lastUse].placemarks += placemarks;
        return;
    }
    if (const auto found = layer.useIndex.find(url); found != layer.useIndex.end()) {
        layer.lastUse = found->second;
    } else {
        // At the limit only new URLs are dropped; those already listed go on counting.
        if (layer.uses.size() >= kMaxStyleUses)
            return;
        layer.lastUse = layer.uses.size();
        layer.useIndex.emplace(std::string(url), layer.lastUse);
        layer.uses.push_back({std::string(url), 0});
    }
    layer.uses[layer.lastUse].placemarks += placemarks;
}

void KmlLayers::addRun(std::size_t layer, std::size_t first, std::size_t count)
{
    // Records that follow on in the same layer lengthen the last run: first 0, count 3, then first
    // 3, count 2, gives first 0, count 5.
    if (!runs_.empty() && runs_.back().layer == layer && runs_.back().first + runs_.back().count == first)
        runs_.back().count += count;
    else
        runs_.push_back({layer, first, count});
    layers_[layer].records += count;
}

void KmlLayers::placemarkEnds(std::size_t firstRecord, std::size_t count, std::string_view styleUrl)
{
    // A placemark without usable points leaves no trace: it creates no loose layer and has no say
    // in the icon.
    if (count == 0)
        return;
    std::size_t layer = current_;
    if (layer == kNone) {
        if (loose_ == kNone) {
            Layer loose;
            loose.loose = true;
            layers_.push_back(std::move(loose));
            loose_ = layers_.size() - 1;
        }
        layer = loose_;
    }
    addRun(layer, firstRecord, count);
    // The style counts once per placemark, however many records its points gave.
    if (const std::string_view url = trimmed(styleUrl); !url.empty())
        countUse(layers_[layer], url, 1);
}

void KmlLayers::styleStarts(std::string_view id)
{
    inStyle_ = true;
    styleId_.assign(id);
    // Without this, a Style that has no icon would be stored with the href of the one before it.
    href_.clear();
}

void KmlLayers::iconHref(std::string_view href) { href_.assign(trimmed(href)); }

void KmlLayers::styleEnds()
{
    inStyle_ = false;
    if (!styleId_.empty() && !href_.empty())
        styleHrefs_.try_emplace(styleId_, href_); // the first definition counts
}

void KmlLayers::styleMapStarts(std::string_view id)
{
    inStyleMap_ = true;
    styleMapId_.assign(id);
}

void KmlLayers::styleMapEnds() { inStyleMap_ = false; }

void KmlLayers::pairStarts()
{
    pairKey_.clear();
    pairUrl_.clear();
}

void KmlLayers::pairKey(std::string_view key) { pairKey_.assign(trimmed(key)); }

void KmlLayers::pairStyleUrl(std::string_view url) { pairUrl_.assign(trimmed(url)); }

void KmlLayers::pairEnds()
{
    // Checked at the end of the pair, since key and styleUrl may come in either order.
    if (pairKey_ == "normal" && !styleMapId_.empty() && !pairUrl_.empty())
        styleMapUrls_.try_emplace(styleMapId_, pairUrl_);
}

void KmlLayers::append(KmlLayers &&later, std::size_t recordCount)
{
    // Maps each layer index of the later half to its index here, which the runs need below.
    std::vector<std::size_t> to(later.layers_.size(), kNone);
    for (std::size_t i = 0; i < later.layers_.size(); ++i) {
        Layer &layer = later.layers_[i];
        std::size_t into = kNone;
        // The later half's copied folder is the one still open here, so its contents join that
        // layer instead of starting a second one.
        if (layer.continued && current_ != kNone)
            into = current_;
        else if (layer.loose && loose_ != kNone)
            into = loose_;
        if (into == kNone) {
            layer.continued = false;
            layer.records = 0; // counted again as its runs come over
            layers_.push_back(std::move(layer));
            to[i] = layers_.size() - 1;
            if (layers_.back().loose)
                loose_ = to[i];
            continue;
        }
        to[i] = into;
        Layer &mine = layers_[into];
        if (!mine.named && layer.named) {
            mine.name = std::move(layer.name);
            mine.named = true;
        }
        // A layer moved over whole keeps its use counts; only a merged one has to add them up
        // here.
        for (const StyleUse &use : layer.uses)
            countUse(mine, use.url, use.placemarks);
    }
    // The later half numbered its records from 0: with 500 records here, its run starting at 3
    // starts at 503.
    for (const Run &run : later.runs_)
        addRun(to[run.layer], recordCount + run.first, run.count);
    // Definitions already here come earlier in the document, so try_emplace lets them win.
    for (auto &style : later.styleHrefs_)
        styleHrefs_.try_emplace(style.first, std::move(style.second));
    for (auto &map : later.styleMapUrls_)
        styleMapUrls_.try_emplace(map.first, std::move(map.second));
    // The name of this part's document, or of one that starts later.
    if (later.documentNamed_ && (later.documentCopied_ || !documentSeen_))
        setDocumentName(later.documentName_);
    documentSeen_ = documentSeen_ || later.documentSeen_;
    later = KmlLayers();
}

// The href of the style a styleUrl names ("#id", through StyleMaps to
// their normal style); empty when it names none in this document.
std::string KmlLayers::hrefOf(std::string_view styleUrl) const
{
    // Each round looks up one id, so a Style is found behind at most three StyleMaps, and maps
    // that point at each other end with no icon.
    for (int hop = 0; hop < kMaxStyleHops; ++hop) {
        if (!styleUrl.starts_with('#'))
            return {};
        const std::string_view id = styleUrl.substr(1);
        if (const auto style = styleHrefs_.find(id); style != styleHrefs_.end())
            return style->second;
        const auto map = styleMapUrls_.find(id);
        if (map == styleMapUrls_.end())
            return {};
        styleUrl = map->second;
    }
    return {};
}

// The icon the layer's placemarks use most; of icons used equally often,
// the one used first.
QString KmlLayers::iconOf(const Layer &layer) const
{
    QHash<QString, std::size_t> placemarks;
    QString best;
    std::size_t bestCount = 0;
    for (const StyleUse &use : layer.uses) {
        const std::string href = hrefOf(use.url);
        if (href.empty())
            continue;
        const QString icon = QString::fromStdString(href);
        // Counts are summed per icon, not per style: with a.png 3 times, b.png 4 times, then a.png
        // twice more through another style, a.png wins with 5.
        const std::size_t count = placemarks[icon] += use.placemarks;
        if (count > bestCount) {
            best = icon;
            bestCount = count;
        }
    }
    return best;
}

QList<PoiLayer> KmlLayers::take()
{
    QList<PoiLayer> layers;
    bool anyFolder = false;
    for (const Layer &layer : layers_)
        anyFolder = anyFolder || (!layer.loose && layer.records > 0);
    if (anyFolder) {
        // Layers without records are left out of the result, so its indexes can differ from those
        // in the runs. A run is never empty, so the layer it names always has a place here.
        std::vector<qsizetype> at(layers_.size(), -1);
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            const Layer &layer = layers_[i];
            if (layer.records == 0)
                continue;
            PoiLayer out;
            out.name = QString::fromStdString(layer.loose ? documentName_ : layer.name);
            out.records.reserve(qsizetype(layer.records));
            out.iconHref = iconOf(layer);
            at[i] = layers.size();
            layers.append(std::move(out));
        }
        // Runs are stored in the order the records were added, so each layer's list comes out
        // ascending.
        for (const Run &run : runs_) {
            QList<quint32> &records = layers[at[run.layer]].records;
            for (std::size_t r = run.first; r < run.first + run.count; ++r)
                records.append(quint32(r));
        }
    }
    *this = KmlLayers();
    return layers;
}

} // namespace quillmere
