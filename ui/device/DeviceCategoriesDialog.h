#pragma once

#include "core/device/DeviceCategories.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialogButtonBox;
class QPushButton;
class QTreeWidget;

namespace quillmere {

class DeviceChoice;
class Dialogs;

// "Categories on the device...": the categories in a map folder of a TomTom
// device (the device and map chosen as "Save to device" chooses them), each
// with its icon, name, number of POIs, whether it is indexed and what is
// damaged in it; and what can be done with one: open it in the POI list
// (toOpen(); the window opens it, so Save writes it back), re-index it,
// rename it, change its icon, remove it. A rename or remove takes the .ov2
// and its .bmp together; what fails says exactly what was done.
// Questions, messages and the small dialogs go through `dialogs`, so tests
// answer them from a script.
class DeviceCategoriesDialog : public QDialog {
    Q_OBJECT

public:
    // The window's POI list: the file it was read from or saved to, and
    // whether it has changes not saved (such a file is not re-indexed).
    struct OpenList {
        QString fileName;
        bool modified = false;
    };

    DeviceCategoriesDialog(Dialogs &dialogs, const OpenList &open, QWidget *parent = nullptr);

    // Seeks the devices again (the Refresh button).
    void refresh();
    int deviceCount() const;
    bool noDeviceShown() const;
    // The rows shown, each "NAME\tPOIS\tindexed|plain\ticon|-\tDAMAGE"
    // (DAMAGE empty when the file reads whole).
    QStringList categoryRows() const;
    // Selects the category of this name; false when there is none.
    bool select(const QString &name);

    // The buttons, on the selected category.
    void openSelected();
    void reindexSelected();
    void renameSelected();
    void changeIconSelected();
    void removeSelected();

    // The .ov2 that Open chose, empty when none.
    QString toOpen() const { return toOpen_; }

signals:
    // A category's .ov2 was renamed (the window's list may be that file).
    void renamed(const QString &from, const QString &to);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void fill(QString selectName = QString());
    void selectionChanged();
    // The selected category, or nullptr.
    const DeviceCategory *selected() const;
    bool isOpenWithChanges(const DeviceCategory &category) const;
    // Runs `change` on the selected category, if any; it returns the name
    // to select afterwards. What it throws is shown.
    void onSelected(const std::function<QString(const DeviceCategory &)> &change);

    Dialogs &dialogs_;
    OpenList open_;
    QList<DeviceCategory> categories_;
    QString toOpen_;

    DeviceChoice *devices_;
    QTreeWidget *view_;
    QPushButton *openButton_;
    QPushButton *reindexButton_;
    QPushButton *renameButton_;
    QPushButton *iconButton_;
    QPushButton *removeButton_;
    QDialogButtonBox *buttons_;
};

} // namespace quillmere
