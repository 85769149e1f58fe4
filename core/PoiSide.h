#pragma once

#include "core/LoadResult.h"
#include "core/PoiList.h"
#include "core/RowList.h"

#include <QList>
#include <QString>

#include <utility>

namespace quillmere {

// One list of the window: its records, their rows, whether a file was read
// into it, and the file's name. The list itself may be absent (no file
// opened yet, or cleared), which is not the same as empty: copying into an
// absent POI list asks to create one first. Models observe a side's rows;
// every structural change reaches them as one reset.
class PoiSide {
public:
    PoiSide() = default;
    // Its observers hear that the rows go.
    ~PoiSide() { rows_.detachObservers(); }
    PoiSide(const PoiSide &) = delete;
    PoiSide &operator=(const PoiSide &) = delete;

    bool hasList() const { return present_; }
    // The records, or nullptr while the list is absent.
    PoiList *list() { return present_ ? &records_ : nullptr; }
    const PoiList *list() const { return present_ ? &records_ : nullptr; }
    // The records, empty while the list is absent.
    PoiList &records() { return records_; }
    const PoiList &records() const { return records_; }
    RowList &rows() { return rows_; }
    const RowList &rows() const { return rows_; }

    // Whether the side holds a usable list (the "loaded" flag that enables
    // its buttons).
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    QString fileName;

    // The layers of the file the list was read from (LoadResult::layers),
    // by record index as read; none after createEmpty or drop. Whether the
    // records are still those is the caller's to know.
    const QList<PoiLayer> &layers() const { return layers_; }
    // Hands them over (to keep with the rest of the content), leaving none.
    QList<PoiLayer> takeLayers() { return std::exchange(layers_, {}); }

    // Sort mode of the rows: 0 = appearance, anything else = by name.
    int sortMode() const { return rows_.Tag; }
    void setSortMode(int mode) { rows_.Tag = mode; }

    // Takes a reader's records and rows as the side's list, in one batch
    // update; the side is "loaded" when the result is usable. The sort mode
    // is left to the caller.
    void replace(LoadResult &&result);
    // An empty list (present, no rows), e.g. to copy into; "loaded".
    void createEmpty();
    // No list at all: no records, no rows, not loaded.
    void drop();

    void addObserver(RowObserver *observer) { rows_.addObserver(observer); }
    void removeObserver(RowObserver *observer) { rows_.removeObserver(observer); }

private:
    PoiList records_;
    RowList rows_;
    QList<PoiLayer> layers_;
    bool present_ = false;
    bool loaded_ = false;
};

} // namespace quillmere
