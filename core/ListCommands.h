#pragma once

#include "core/LoadResult.h"
#include "core/PoiList.h"
#include "core/RowList.h"
#include "core/formats/PoiFormats.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace quillmere {

// The list commands of the window that need no dialog. Each works on rows
// and records only, keeps the row-record binding intact and reports to the
// rows' observer once.

// Appends a copy of every checked left row (display order) to the right
// side, unchecked, and unchecks the left row. Returns how many were copied.
qsizetype copyChecked(RowList &fromRows, const PoiList &from, RowList &toRows, PoiList &to);

// The records of the checked rows in list order (the order Save writes,
// whatever the display order), each with its row's own texts, as a new
// list whose rows are all checked.
LoadResult checkedRecords(const RowList &rows, const PoiList &list);

// Writes the records of the checked rows, in list order, to `fileName` as
// Save writes a whole list: through `format`'s writer (which replaces the
// file atomically, saveList), with the bounds over what is written and the
// rows' own texts. The list and its rows stay as they are. Returns how many POIs were
// written; with no row checked, writes nothing and returns 0. Throws
// QuillmereError as the writer does.
qsizetype saveChecked(const PoiFormat &format, const QString &fileName, const RowList &rows, const PoiList &list,
                      const TOptions &options);

// Removes the records of the checked rows and their rows; the remaining rows
// keep their display order and stay bound to their own records. O(n).
qsizetype deleteChecked(RowList &rows, PoiList &list);

// Sorting moves rows only. By name: ASCII a-z folded to A-Z, then UTF-16
// code units, a shorter text first. By appearance: by Tag.
void SortByName(RowList &rows, const PoiList &list);
void SortByAppearance(RowList &rows);
// Re-sorts by the rows' sort mode (Tag): 0 appearance, else name.
void Sort(RowList &rows, const PoiList &list);

// Every "*" of the template replaced by `name`, in one pass.
QString applyNameTemplate(QStringView templ, QStringView name);
// Renames every checked row (display order) by the template; the records get
// the new names in the ANSI code page, untrimmed. Then re-sorts.
void renameChecked(RowList &rows, PoiList &list, QStringView templ);

// Writes back the single-POI edit of record `tag`: name and ID converted to
// the ANSI code page and trimmed, coordinates from degrees (rounded, ties to
// even); the row shows the stored values. Then re-sorts.
void editRecord(RowList &rows, PoiList &list, qsizetype tag, const QString &name, double lonDegrees,
                double latDegrees, const QString &id);

} // namespace quillmere
