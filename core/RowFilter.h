#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

#include <QString>

#include <string>
#include <vector>

namespace quillmere {

// `text` as the find-in-a-list filter compares it: letter case and accents
// ignored (decomposed, marks dropped, case folded), as UTF-8.
std::string foldForFilter(QStringView text);

// Finds the rows of a list whose name or ID contains a text, ignoring case
// and accents. The folded names and IDs of all records are built once into
// one buffer and searched as a whole, so a keystroke over a million rows is
// one pass over memory. The buffer is kept until invalidate() (the list or
// its texts changed).
class RowFilter {
public:
    // Display positions of the matching rows, in display order.
    std::vector<qint32> match(const RowList &rows, const PoiList &list, const QString &text);
    void invalidate();
    // Builds the folded texts now (when the find field takes the focus), so
    // the first keystroke does not wait for them.
    void prepare(const RowList &rows, const PoiList &list)
    {
        if (!built_)
            build(rows, list);
    }

private:
    void build(const RowList &rows, const PoiList &list);

    bool built_ = false;
    std::string folded_;          // name \0 ID \0, record after record
    std::vector<quint32> starts_; // by tag, where its text begins; one past the end last
};

} // namespace quillmere
