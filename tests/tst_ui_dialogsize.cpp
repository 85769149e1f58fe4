// Our dialogs in each language: wide enough for their whole title, and the
// device dialog fitting what it shows after every Refresh.
#include "core/PoiList.h"
#include "lang/TLang.h"
#include "lang/WindowTranslators.h"
#include "tests/support/PoiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/CompareDistanceDialog.h"
#include "ui/TEditPOI.h"
#include "ui/device/CategoryIconDialog.h"
#include "ui/device/DeviceCategoriesDialog.h"
#include "ui/device/DeviceSaveDialog.h"
#include "ui/map/NearbyDialog.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillmere;
using testsupport::writeFile;

namespace {

// The program's texts in `language` while it lives.
class Language {
public:
    explicit Language(const QString &language)
    {
        table_.installTranslator();
        table_.applyLanguage(language);
        translators_.install(table_);
    }

private:
    TLang table_;
    WindowTranslators translators_;
};

// What a title bar needs for the whole title, counted as a window manager
// draws it: the bold application font, and room for an icon and three
// buttons of at least a line's height each.
int titleBarNeeds(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 4 * metrics.height();
}

void makeDevice(const QString &root)
{
    QVERIFY(QDir().mkpath(root + u"/Europe"_qs));
    QVERIFY(writeFile(root + u"/ttgo.bif"_qs, "CurrentMap=Europe\n"));
}

// The wrapped hint and every other child fit inside the dialog: none is
// lower than its text needs at its width, none reaches past the bottom.
void verifyFits(const QDialog &dialog)
{
    QCoreApplication::processEvents(); // the resize reaches the layout
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->isHidden())
            continue;
        if (label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        QVERIFY2(label->geometry().bottom() < dialog.height(), qPrintable(label->text()));
    }
}

} // namespace

class TestUiDialogSize : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void titlesWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *language : {"en", "de", "fr"})
            for (const char *dialog :
                 {"compare within", "find nearby", "device", "edit POI", "categories", "category icon"})
                QTest::addRow("%s, %s", language, dialog) << QString::fromLatin1(language)
                                                           << QString::fromLatin1(dialog);
    }
    void titlesWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, dialog);
        const Language texts(language);
        qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(dir_.filePath(u"none"_qs)));
        ScriptedDialogs dialogs;
        const PoiList list;
        std::unique_ptr<QDialog> shown;
        if (dialog == u"compare within")
            shown = std::make_unique<CompareDistanceDialog>(50);
        else if (dialog == u"find nearby")
            shown = std::make_unique<NearbyDialog>(25);
        else if (dialog == u"device")
            shown = std::make_unique<DeviceSaveDialog>(list, u"x.ov2"_qs, dialogs);
        else if (dialog == u"categories")
            shown = std::make_unique<DeviceCategoriesDialog>(dialogs, DeviceCategoriesDialog::OpenList{});
        else if (dialog == u"category icon")
            shown = std::make_unique<CategoryIconDialog>(u"Speed cameras"_qs, QByteArray(), dialogs);
        else
            shown = std::make_unique<TEditPOI>(nullptr);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QVERIFY2(shown->width() >= titleBarNeeds(shown->windowTitle()),
                 qPrintable(shown->windowTitle() + u": "_qs + QString::number(shown->width())));
    }

    // No device, then Refresh finds one, then it is gone again: the hint
    // about newer devices is never cut, and no gap stays where it was.
    void deviceDialogFitsAfterRefresh_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("de") << u"de"_qs;
        QTest::newRow("fr") << u"fr"_qs;
    }
    void deviceDialogFitsAfterRefresh()
    {
        QFETCH(QString, language);
        const Language texts(language);
        const QString media = dir_.filePath(u"media-"_qs + language);
        QVERIFY(QDir().mkpath(media));
        qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(media));
        makeDevice(media + u"/GO"_qs);
        ScriptedDialogs dialogs;
        const PoiList list;
        DeviceSaveDialog dialog(list, u"x.ov2"_qs, dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.noDeviceShown());
        const int withDevice = dialog.height();
        QVERIFY(QDir(media + u"/GO"_qs).removeRecursively());
        dialog.refresh();
        QVERIFY(dialog.noDeviceShown());
        verifyFits(dialog);
        QVERIFY(dialog.height() > withDevice);

        makeDevice(media + u"/GO"_qs);
        dialog.refresh();
        QVERIFY(!dialog.noDeviceShown());
        verifyFits(dialog);
        QCOMPARE(dialog.height(), withDevice);
    }

    // The list of categories with no device: the hint shows whole.
    void categoriesDialogShowsTheHintWhole_data() { deviceDialogFitsAfterRefresh_data(); }
    void categoriesDialogShowsTheHintWhole()
    {
        QFETCH(QString, language);
        const Language texts(language);
        qputenv("QUILLMERE_DEVICE_ROOTS", QFile::encodeName(dir_.filePath(u"none"_qs)));
        ScriptedDialogs dialogs;
        DeviceCategoriesDialog dialog(dialogs, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.noDeviceShown());
        verifyFits(dialog);
    }
};

QTEST_MAIN(TestUiDialogSize)
#include "tst_ui_dialogsize.moc"
