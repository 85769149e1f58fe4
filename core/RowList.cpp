/*
 * Keeps rows in two forms: a bare count while they are checked and in record order, and explicit
 * order and check vectors from the first change that needs them. Check marks and own texts are
 * indexed by tag, the order by display position. Texts are decoded from the record on demand
 * unless an override is stored. Structural changes notify nobody by themselves; callers bracket
 * them with beginUpdate() and endUpdate().
 */
#include "core/RowList.h"

#include "core/AnsiCodec.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quillmere {

QString RowList::textOfRecord(qsizetype tag, const PoiList &list) const
{
    if (!textOverride_.empty() && !textOverride_[std::size_t(tag)].isNull())
        return textOverride_[std::size_t(tag)];
    return ansi::toUnicode(list.at(tag).name);
}

QString RowList::detailOfRecord(qsizetype tag, const PoiList &list) const
{
    if (!detailOverride_.empty() && !detailOverride_[std::size_t(tag)].isNull())
        return detailOverride_[std::size_t(tag)];
    return ansi::toUnicode(list.at(tag).id);
}

void RowList::setOverride(qsizetype tag, const QString &text, const QString &detail, const PoiRef &record)
{
    // An override is kept only where the decoded record would show something
    // else; a null QString means "show the record".
    const bool textDiffers = !(ansi::roundTrips(text) && ansi::fromUnicode(text) == record.name);
    const bool detailDiffers = !(ansi::roundTrips(detail) && ansi::fromUnicode(detail) == record.id);
    if (textDiffers || detailDiffers) {
        // Both vectors are sized together, so code that finds one non-empty may index the other.
        // count() already includes a row being appended, because appendRow() adds it before coming
        // here.
        if (textOverride_.empty()) {
            textOverride_.resize(std::size_t(count()));
            detailOverride_.resize(std::size_t(count()));
        }
    }
    // Once overrides exist, the entry is written even when nothing differs, so that a null
    // replaces an earlier override.
    if (textOverride_.empty())
        return;
    // An empty but differing text must stay distinguishable from "none".
    textOverride_[std::size_t(tag)] = textDiffers ? (text.isNull() ? QString(u""_qs) : text) : QString();
    detailOverride_[std::size_t(tag)] = detailDiffers ? (detail.isNull() ? QString(u""_qs) : detail) : QString();
}

void RowList::appendRow(qsizetype tag, bool checked, const QString &text, const QString &detail,
                         const PoiRef &record)
{
    appendPlainRow(tag, checked);
    setOverride(tag, text, detail, record);
}

void RowList::materialize() const
{
    // Const callers such as displayOrder() reach this too, which is why the row storage is
    // mutable. Three counted rows become order {0, 1, 2} with three set marks.
    if (plain_ == 0)
        return;
    order_.resize(std::size_t(plain_));
    std::iota(order_.begin(), order_.end(), 0);
    checked_.assign(std::size_t(plain_), 1);
    plain_ = 0;
}

void RowList::appendPlainRow(qsizetype tag, bool checked)
{
    Q_ASSERT(tag == count());
    // Counting goes on only while no row is stored; an unchecked row, or any row after stored
    // ones, needs the vectors.
    if (checked && order_.empty()) {
        ++plain_;
    } else {
        materialize();
        order_.push_back(qint32(tag));
        checked_.push_back(checked);
    }
    // Keeps the override vectors as long as the row count; null entries mean the record is shown.
    if (!textOverride_.empty()) {
        textOverride_.emplace_back();
        detailOverride_.emplace_back();
    }
}

void RowList::reserve(qsizetype n)
{
    // Rows as a reader makes them are only counted: nothing to reserve.
    if (plain_ == 0 && !order_.empty()) {
        order_.reserve(std::size_t(n));
        checked_.reserve(std::size_t(n));
    }
}

void RowList::setTexts(qsizetype tag, const QString &text, const QString &detail, const PoiRef &record)
{
    setOverride(tag, text, detail, record);
}

void RowList::clear()
{
    plain_ = 0;
    order_.clear();
    order_.shrink_to_fit();
    checked_.clear();
    checked_.shrink_to_fit();
    textOverride_.clear();
    textOverride_.shrink_to_fit();
    detailOverride_.clear();
    detailOverride_.shrink_to_fit();
}

void RowList::takeRows(RowList &&other)
{
    plain_ = other.plain_;
    order_ = std::move(other.order_);
    checked_ = std::move(other.checked_);
    textOverride_ = std::move(other.textOverride_);
    detailOverride_ = std::move(other.detailOverride_);
    // Moving the vectors does not reset the other list's count, so clear() does, leaving it empty.
    other.clear();
}

void RowList::setAllChecked(bool on)
{
    // Counted rows are checked by definition, so they need not be stored for this.
    if (plain_ && on)
        return;
    materialize();
    std::fill(checked_.begin(), checked_.end(), quint8(on));
}

qsizetype RowList::checkedCount() const
{
    if (plain_)
        return plain_;
    return qsizetype(std::count(checked_.begin(), checked_.end(), quint8(1)));
}

qsizetype RowList::firstChecked() const
{
    // A non-zero count means at least one row exists and the first is checked.
    if (plain_)
        return 0;
    for (std::size_t pos = 0; pos < order_.size(); ++pos)
        if (checked_[std::size_t(order_[pos])])
            return qsizetype(pos);
    return -1;
}

void RowList::removeRecords(const std::vector<bool> &removeByTag)
{
    // The loops below work on the stored vectors, which are empty while rows are only counted.
    // `removeByTag` needs a flag for each record.
    materialize();
    // New tag of every record that stays: its index among the kept ones.
    std::vector<qint32> newTag(checked_.size(), -1);
    qint32 next = 0;
    for (std::size_t t = 0; t < checked_.size(); ++t) {
        if (!removeByTag[t]) {
            newTag[t] = next;
            // Compacting in place works because next never passes t, so no entry is overwritten
            // before it is read.
            checked_[std::size_t(next)] = checked_[t];
            if (!textOverride_.empty()) {
                textOverride_[std::size_t(next)] = std::move(textOverride_[t]);
                detailOverride_[std::size_t(next)] = std::move(detailOverride_[t]);
            }
            ++next;
        }
    }
    checked_.resize(std::size_t(next));
    if (!textOverride_.empty()) {
        textOverride_.resize(std::size_t(next));
        detailOverride_.resize(std::size_t(next));
    }
    std::size_t kept = 0;
    // Display order survives under the new numbers: removing tag 1 from order {2, 0, 1} gives
    // newTag {0, -1, 1} and order {1, 0}.
    for (qint32 t : order_)
        if (newTag[std::size_t(t)] >= 0)
            order_[kept++] = newTag[std::size_t(t)];
    order_.resize(kept);
}

void RowList::beginUpdate()
{
    // Only the outermost update notifies; nested ones just raise the depth.
    if (updateDepth_++ == 0)
        for (RowObserver *o : observers_)
            o->rowsAboutToReset();
}

void RowList::endUpdate()
{
    Q_ASSERT(updateDepth_ > 0);
    if (updateDepth_ > 0 && --updateDepth_ == 0)
        for (RowObserver *o : observers_)
            o->rowsReset();
}

void RowList::notifyDataChanged()
{
    // Inside a batch nothing is sent, since the reset that ends it covers the change.
    if (updateDepth_ == 0)
        for (RowObserver *o : observers_)
            o->rowDataChanged();
}

void RowList::notifyRowChecked(qsizetype tag)
{
    if (updateDepth_ == 0)
        for (RowObserver *o : observers_)
            o->rowChecked(tag);
}

void RowList::addObserver(RowObserver *observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void RowList::removeObserver(RowObserver *observer)
{
    std::erase(observers_, observer);
}

void RowList::detachObservers()
{
    // The list is emptied before the calls, so an observer that removes itself from rowsGone()
    // does not alter the vector being walked.
    const std::vector<RowObserver *> gone = std::exchange(observers_, {});
    for (RowObserver *o : gone)
        o->rowsGone();
}

} // namespace quillmere
