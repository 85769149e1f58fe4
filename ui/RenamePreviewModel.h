#pragma once

#include "core/PoiList.h"
#include "core/RowList.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace quillmere {

// The preview of the batch name change: one line per checked row of a list,
// in display order, holding the row's new name under the current template.
// The lines are formatted when the view asks for them, so a million checked
// rows cost a vector of their tags, and a new template costs one
// dataChanged, not a million strings. The rows and records must not change
// while the model lives (the rename dialog is modal).
class RenamePreviewModel : public QAbstractListModel {
    Q_OBJECT

public:
    RenamePreviewModel(const RowList &rows, const PoiList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setTemplate(const QString &templ);
    const QString &nameTemplate() const { return templ_; }

private:
    const RowList &rows_;
    const PoiList &list_;
    std::vector<qint32> checkedTags_; // display order
    QString templ_ = QStringLiteral("*");
};

} // namespace quillmere
