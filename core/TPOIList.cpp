/*
 * Compacts a record list in place, moving kept records forward over dropped ones.
 */
#include "TPOIList.h"

void TPOIList::retain(const std::vector<bool> &keep)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (keep[i]) {
            // Until a record is dropped both indexes are equal, and moving would assign a record
            // to itself.
            if (out != i)
                items_[out] = std::move(items_[i]);
            ++out;
        }
    }
    items_.resize(out);
}
