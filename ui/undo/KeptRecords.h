#pragma once

#include "core/PoiSide.h"

#include <QString>

#include <vector>

namespace quillmere {

// Records of a side that an undo step keeps to go back: their tags, their
// values, and the texts their rows showed where those differ from the
// records. Only these records are kept, never the whole list.
class KeptRecords {
public:
    // The records at `tags` (ascending) as they are now.
    static KeptRecords of(const PoiSide &side, std::vector<qint32> tags);
    // The tags of the checked rows' records, ascending.
    static std::vector<qint32> checkedTags(const RowList &rows);

    qsizetype count() const { return qsizetype(tags_.size()); }

    // Writes the kept values back over the records at their tags, and the
    // rows' texts with them (after an edit or a rename).
    void putBack(PoiSide &side) const;
    // Inserts the kept records again at their tags, the records behind each
    // moving up by one (after a delete). O(n).
    void insertBack(PoiSide &side) const;

private:
    struct RowTexts {
        std::size_t index; // into tags_
        QString text;
        QString detail;
    };

    std::vector<qint32> tags_;
    PoiList records_; // in the order of tags_
    std::vector<RowTexts> rowTexts_; // by ascending index, only rows with texts of their own
};

} // namespace quillmere
