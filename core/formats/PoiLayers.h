#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillmere {

// A layer of a file: a KML/KMZ top-level Folder (placemarks outside any
// folder form a layer named after the Document), or the POIs of one value of
// a CSV column / GeoJSON property `category` (or `layer`, `folder`, `group`;
// letter case ignored). Held in LoadResult::layers; empty for files without
// layers (OV2, GPX, backups, and files where nothing names one).
struct PoiLayer {
    QString name;              // as the file gives it
    QList<quint32> records;    // indexes into LoadResult::records, in file order
    // The icon its placemarks use most (styleUrl -> Style/StyleMap ->
    // IconStyle/Icon/href), as the href; empty when none.
    QString iconHref;
    // The picture's bytes when the href names a file inside the KMZ (My Maps
    // exports images/icon-N.png); empty otherwise.
    QByteArray iconPicture;
};

// The categories a per-layer send writes: one per layer with at least one
// POI, in file order; a file without layers gives one, named `fallbackName`.
struct LayerCategory {
    QString name;            // ASCII- and FAT-safe (asciiCategoryName), mended: "Layer N" where
                             // nothing usable is left, " 2", " 3" ... where two layers give one name
    QList<quint32> records;  // as PoiLayer::records
    QString iconHref;        // as PoiLayer
    QByteArray iconPicture;  // as PoiLayer; decoded to a bitmap by a caller with Qt Gui
};
QList<LayerCategory> layerCategories(const QList<PoiLayer> &layers, qsizetype recordCount,
                                     const QString &fallbackName);

} // namespace quillmere
