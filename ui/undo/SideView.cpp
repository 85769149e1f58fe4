/*
 * Captures a side's row order and check marks and puts them back later. Both directions index
 * checks by tag, so marks do not depend on the sorting.
 */
#include "ui/undo/SideView.h"

#include <numeric>

namespace quillmere {

void SideView::takeRows(const RowList &rows, const std::shared_ptr<const std::vector<qint32>> &earlier)
{
    const qsizetype n = rows.count();
    checks.assign(std::size_t(n), false);
    for (qsizetype tag = 0; tag < n; ++tag)
        checks[std::size_t(tag)] = rows.isRecordChecked(tag);

    // Rows in tag order, including an empty list, need no stored order.
    qsizetype pos = 0;
    while (pos < n && rows.tag(pos) == pos)
        ++pos;
    if (pos == n) {
        order.reset();
        return;
    }
    auto now = std::make_shared<std::vector<qint32>>(std::size_t(n));
    for (pos = 0; pos < n; ++pos)
        (*now)[std::size_t(pos)] = qint32(rows.tag(pos));
    // On a match the new vector is dropped and the earlier one shared.
    if (earlier && *earlier == *now)
        order = earlier;
    else
        order = std::move(now);
}

void SideView::putRows(RowList &rows) const
{
    // A reference into rows: assigning to it reorders the display directly.
    std::vector<qint32> &shown = rows.displayOrder();
    Q_ASSERT(shown.size() == checks.size());
    if (order)
        shown = *order;
    else
        std::iota(shown.begin(), shown.end(), 0);
    for (std::size_t tag = 0; tag < checks.size(); ++tag)
        rows.setRecordChecked(qsizetype(tag), checks[tag]);
}

} // namespace quillmere
