#pragma once

// Checks that every fuzz target applies to what a reader produced. A failed
// check aborts, which libFuzzer reports as a crash and saves the input.

#include "core/PoiList.h"
#include "core/RowList.h"
#include "core/formats/PoiLayers.h"

#include <QByteArrayView>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant violated: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// A reader makes one row per record in list order, every row checked, and
// the texts of every row can be produced.
inline void checkLoaded(const quillmere::RowList &rows, const quillmere::PoiList &list)
{
    check(rows.count() == list.count(), "rows and records differ in number");
    for (qsizetype i = 0; i < rows.count(); ++i) {
        check(rows.tag(i) == i, "row Tag is not its record's index");
        check(rows.checked(i), "a loaded row is not checked");
        // Decoding must work for every row (and is where overrides are read).
        (void)rows.text(i, list);
        (void)rows.detail(i, list);
    }
}

// Two readings of the same POIs: the same records, and rows that show the
// same texts.
inline bool sameReading(const quillmere::RowList &aRows, const quillmere::PoiList &a, const quillmere::RowList &bRows, const quillmere::PoiList &b)
{
    if (a.count() != b.count() || aRows.count() != bRows.count())
        return false;
    for (qsizetype i = 0; i < a.count(); ++i)
        if (!(a.at(i) == b.at(i)) || aRows.text(i, a) != bRows.text(i, b) || aRows.detail(i, a) != bRows.detail(i, b))
            return false;
    return true;
}

// A file's layers: each holds records, every index in range and strictly
// increasing (file order, no record twice).
inline void checkLayers(const QList<quillmere::PoiLayer> &layers, qsizetype recordCount)
{
    for (const quillmere::PoiLayer &layer : layers) {
        check(!layer.records.isEmpty(), "a layer without records");
        for (qsizetype i = 0; i < layer.records.size(); ++i) {
            check(qsizetype(layer.records[i]) < recordCount, "a layer's record index is out of range");
            check(i == 0 || layer.records[i - 1] < layer.records[i], "a layer's record indexes do not increase");
        }
    }
}

inline bool sameLayers(const QList<quillmere::PoiLayer> &a, const QList<quillmere::PoiLayer> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].records != b[i].records || a[i].iconHref != b[i].iconHref ||
            a[i].iconPicture != b[i].iconPicture)
            return false;
    return true;
}

inline bool hasNul(QByteArrayView s) { return s.contains('\0'); }

inline bool isTrimmed(QByteArrayView s)
{
    return s.isEmpty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
}

} // namespace fuzz
