#pragma once

#include "core/formats/PoiLayers.h"

#include <QList>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmere {

// The layers of a KML document as the streaming reader meets its elements:
// each top-level Folder is a layer (folders inside it belong to it), the
// placemarks outside any folder one more, named after the Document. A
// layer's records are kept as runs of consecutive records, so a document
// without folders costs one run whatever its size; the lists of indexes
// are made once, at the end, and only when there are folders.
//
// Styles (a Style's IconStyle/Icon/href, a StyleMap's `normal` pair) may be
// defined anywhere in the document, before or after their use: a layer's
// icon is resolved at the end, from the styleUrls its placemarks name.
class KmlLayers {
public:
    // ---- Folders. `continued` marks a folder whose start tag was copied in
    // front of the second half of a document read in two halves: it goes on
    // the first half's open folder.
    void folderStarts(bool continued);
    void folderEnds();
    // Folders open now, the layer's own included.
    int folderDepth() const { return folderDepth_; }
    // A Document starts: true for the first, whose name names the layer of
    // the placemarks outside folders. `copied` as for folderStarts.
    bool documentStarts(bool copied)
    {
        if (documentSeen_)
            return false;
        documentSeen_ = true;
        documentCopied_ = copied;
        return true;
    }
    // The name of the open top-level folder (its first `name` counts), of
    // the document.
    void setLayerName(std::string_view name);
    void setDocumentName(std::string_view name);

    // A placemark that gave `count` records from `firstRecord` on, with its
    // styleUrl (empty when it names none).
    void placemarkEnds(std::size_t firstRecord, std::size_t count, std::string_view styleUrl);

    // ---- Styles, outside placemarks.
    void styleStarts(std::string_view id);
    void styleEnds();
    void iconHref(std::string_view href);
    void styleMapStarts(std::string_view id);
    void styleMapEnds();
    void pairStarts();
    void pairKey(std::string_view key);
    void pairStyleUrl(std::string_view url);
    void pairEnds();
    bool inStyle() const { return inStyle_; }
    bool inStyleMap() const { return inStyleMap_; }

    // The text of the element being read (a name, an href, a key, a URL).
    std::string &text() { return text_; }

    // Takes over what `later` read of the part after the split point, whose
    // records follow this part's `recordCount` records.
    void append(KmlLayers &&later, std::size_t recordCount);
    // The layers with at least one record, in the order they began; none
    // when the document has no folder with a placemark.
    QList<PoiLayer> take();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TextMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
    using IndexMap = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;

    struct StyleUse {
        std::string url;
        std::size_t placemarks = 0;
    };
    struct Layer {
        std::string name;
        bool named = false;
        bool loose = false;     // the placemarks outside any folder
        bool continued = false; // see folderStarts
        std::size_t records = 0;
        std::vector<StyleUse> uses; // in order of first use
        IndexMap useIndex;
        std::size_t lastUse = 0; // where the previous placemark's styleUrl is counted
    };
    struct Run {
        std::size_t layer;
        std::size_t first;
        std::size_t count;
    };

    static void countUse(Layer &layer, std::string_view url, std::size_t placemarks);
    void addRun(std::size_t layer, std::size_t first, std::size_t count);
    std::string hrefOf(std::string_view styleUrl) const;
    QString iconOf(const Layer &layer) const;

    std::vector<Layer> layers_;
    std::vector<Run> runs_;
    static constexpr std::size_t kNone = std::size_t(-1);
    std::size_t current_ = kNone; // the open top-level folder's layer
    std::size_t loose_ = kNone;
    int folderDepth_ = 0;
    std::string documentName_;
    bool documentNamed_ = false;
    bool documentSeen_ = false;
    bool documentCopied_ = false;

    TextMap styleHrefs_;    // Style id -> its icon's href
    TextMap styleMapUrls_;  // StyleMap id -> its normal styleUrl
    std::string styleId_;   // of the open Style
    std::string styleMapId_;
    std::string href_;
    std::string pairKey_, pairUrl_;
    bool inStyle_ = false, inStyleMap_ = false;
    std::string text_;
};

} // namespace quillmere
