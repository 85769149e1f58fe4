#pragma once

#include "core/PoiList.h"

#include <QString>

#include <vector>

namespace quillmere {

// Receives the changes of a RowList; the window's list model adapts them to
// Qt's model signals, the map redraws. A reset brackets structural changes
// (rows added, removed or moved); dataChanged reports check marks or texts
// changed outside a batch update; rowChecked one check mark that a view set
// (the view that set it knows already, so the default ignores it).
// rowsGone: the rows are being destroyed, forget them.
class RowObserver {
public:
    virtual ~RowObserver() = default;
    virtual void rowsAboutToReset() = 0;
    virtual void rowsReset() = 0;
    virtual void rowDataChanged() = 0;
    virtual void rowChecked(qsizetype /*tag*/) {}
    virtual void rowsGone() {}
};

// The rows of one check-list view, as plain data. A row shows its record's
// name (`Text`) and ID (`Detail`), has a check mark, and its `Tag` is the
// index of its record in the view's PoiList. The display order is a
// permutation of the tags, so sorting moves rows and never records.
//
// A row is identified by its tag: check marks are stored per record, which
// makes the record-to-row binding free (compare and delete need no search).
// The texts are not stored: they are the record's bytes decoded from the
// ANSI code page, except for the few rows whose text holds characters the
// code page lacks (or, for stored dump entries, an untrimmed key); those keep
// their own text beside the record. A row costs 5 bytes plus its record, and
// nothing at all while the rows are as a reader makes them (in file order,
// all checked): those are only counted until the first change, so a list
// that is never shown (the CLI's) builds no rows.
class RowList {
public:
    // The view's own Tag: its sort mode, 0 = appearance, anything else = by name.
    int Tag = 0;

    qsizetype count() const { return plain_ + qsizetype(order_.size()); }
    qsizetype tag(qsizetype pos) const { return plain_ ? pos : order_[std::size_t(pos)]; }
    bool checked(qsizetype pos) const { return plain_ || checked_[std::size_t(order_[std::size_t(pos)])] != 0; }
    void setChecked(qsizetype pos, bool on)
    {
        materialize();
        checked_[std::size_t(order_[std::size_t(pos)])] = on;
    }
    bool isRecordChecked(qsizetype tag) const { return plain_ || checked_[std::size_t(tag)] != 0; }
    void setRecordChecked(qsizetype tag, bool on)
    {
        if (plain_ && on)
            return;
        materialize();
        checked_[std::size_t(tag)] = on;
    }

    QString text(qsizetype pos, const PoiList &list) const { return textOfRecord(tag(pos), list); }
    QString detail(qsizetype pos, const PoiList &list) const { return detailOfRecord(tag(pos), list); }
    QString textOfRecord(qsizetype tag, const PoiList &list) const;
    // Whether the row of record `tag` shows texts of its own rather than the
    // decoded record.
    bool hasOwnTexts(qsizetype tag) const
    {
        return !textOverride_.empty()
               && !(textOverride_[std::size_t(tag)].isNull() && detailOverride_[std::size_t(tag)].isNull());
    }
    QString detailOfRecord(qsizetype tag, const PoiList &list) const;
    // Whether the row's Text, or its Detail, is its own rather than the
    // decoded record's name or ID.
    bool hasOwnText(qsizetype tag) const
    {
        return !textOverride_.empty() && !textOverride_[std::size_t(tag)].isNull();
    }
    bool hasOwnDetail(qsizetype tag) const
    {
        return !detailOverride_.empty() && !detailOverride_[std::size_t(tag)].isNull();
    }
    // Whether any row has a Text or Detail of its own.
    bool anyOwnTexts() const { return !textOverride_.empty(); }
    // Whether every row is as a reader makes it: in record order, checked,
    // showing its decoded record.
    bool onlyPlainRows() const { return order_.empty() && textOverride_.empty(); }

    // Appends a row at the end of the display for the record just appended
    // at index `tag` (= count()). `text` and `detail` are what the row shows.
    void appendRow(qsizetype tag, bool checked, const QString &text, const QString &detail, const PoiRef &record);
    // Fast path for a row that shows exactly its record's decoded bytes.
    void appendPlainRow(qsizetype tag, bool checked);
    void reserve(qsizetype n);

    // Sets the row texts of record `tag` (after an edit or a rename).
    void setTexts(qsizetype tag, const QString &text, const QString &detail, const PoiRef &record);

    void clear();
    // Takes the rows (order, check marks, own texts) of `other`, which a
    // reader built; the sort mode, the observer and open updates stay.
    void takeRows(RowList &&other);
    void setAllChecked(bool on);
    qsizetype checkedCount() const;
    // Display position of the first checked row, -1 if none.
    qsizetype firstChecked() const;

    // Removes the rows of the records flagged in `removeByTag` and renumbers
    // the remaining tags as PoiList::retain renumbers the records. O(n).
    void removeRecords(const std::vector<bool> &removeByTag);

    // Replaces the display order (a permutation of 0..count()-1).
    std::vector<qint32> &displayOrder()
    {
        materialize();
        return order_;
    }
    const std::vector<qint32> &displayOrder() const
    {
        materialize();
        return order_;
    }

    // Batch updates: the observer sees one reset around all changes. They
    // nest.
    void beginUpdate();
    void endUpdate();
    bool inUpdate() const { return updateDepth_ > 0; }
    // Reports check or text changes made outside a batch update.
    void notifyDataChanged();
    // Reports the one check mark of record `tag`, changed outside a batch
    // update.
    void notifyRowChecked(qsizetype tag);
    // Several observers may watch the rows (the list's model, the map);
    // each is told in the order it was added.
    void addObserver(RowObserver *observer);
    void removeObserver(RowObserver *observer);
    // Tells every observer that the rows go away, and forgets them.
    void detachObservers();

private:
    // Turns rows that are only counted into stored ones.
    void materialize() const;
    void setOverride(qsizetype tag, const QString &text, const QString &detail, const PoiRef &record);

    // Either rows 0 .. plain_ - 1 in file order, all checked, stored as a
    // count (order_ and checked_ empty), or plain_ = 0 and the rows stored.
    mutable qsizetype plain_ = 0;
    mutable std::vector<qint32> order_;   // display position -> tag
    mutable std::vector<quint8> checked_; // by tag
    // Texts that differ from the decoded record, by tag; empty until needed.
    std::vector<QString> textOverride_;
    std::vector<QString> detailOverride_;
    int updateDepth_ = 0;
    std::vector<RowObserver *> observers_;
};

// RAII form of beginUpdate/endUpdate.
class RowUpdate {
public:
    explicit RowUpdate(RowList &rows) : rows_(rows) { rows_.beginUpdate(); }
    ~RowUpdate() { rows_.endUpdate(); }
    RowUpdate(const RowUpdate &) = delete;
    RowUpdate &operator=(const RowUpdate &) = delete;

private:
    RowList &rows_;
};

} // namespace quillmere
