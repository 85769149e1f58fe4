// The help window: its frame, the manual in the current language rendered
// from its mark-up, and scrolling down to the last item.
#include "ui/TMain.h"
#include "app/TReadme.h"
#include "tests/support/ScriptedDialogs.h"
#include "app/Shell.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace quillmere;

namespace {

// The text blocks of the label's rich text as Qt lays them out, with the
// bold parts in brackets: "[• Del] Delete".
QStringList renderedBlocks(const QString &html)
{
    // The mark-up goes through QTextDocument, so the tests compare the text after parsing, with
    // unclosed tags resolved, and not the source string. A fragment is a run with one character
    // format; a block without fragments gives an empty string and still counts as a block.
    QTextDocument document;
    document.setHtml(html);
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
            text += bold ? u'[' + fragment.text() + u']' : fragment.text();
        }
        blocks << text;
    }
    return blocks;
}

// Scrolls to the end and tells whether the label's last line, its padding
// and the margin below it are inside the visible area.
bool lastItemFullyVisibleAtEnd(TReadme &readme)
{
    QScrollBar *bar = readme.VertScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QLabel *label = readme.lReadme;
    // Tested apart from the scroll position, since a label squeezed below the height its text
    // needs could still end inside the viewport.
    if (label->height() < label->heightForWidth(label->width()))
        return false; // the text would be cut off inside the label
    QWidget *viewport = readme.VertScrollBox1->viewport();
    // The label's bottom edge in viewport coordinates, read after the bar has moved. In a viewport
    // 480 high it may lie at 472 at most.
    const int labelBottom = label->mapTo(viewport, QPoint(0, label->height())).y();
    return labelBottom + 8 <= viewport->height();
}

} // namespace

// Opens the help window through the main window's menu action and inspects it from a scripted
// handler that stands in for the user. Each test builds a TMain and a Shell, starts the shell with
// a "lang=" word, queues a handler with answerDialog and then triggers mHelp. The handler has to
// be queued first, because it runs during the trigger. What it finds leaves through captured
// locals, which the test checks afterwards.
class TestAppReadme : public QObject {
    Q_OBJECT
private slots:
    void helpWindow_data();
    void helpWindow();
    void scrollsWhenTaller();
    void openedTwice();
};

void TestAppReadme::helpWindow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    // Empty where there is nothing to look for; helpWindow() then skips that check.
    QTest::addColumn<QString>("germanCopyItem");
    QTest::addColumn<QString>("lastItem");

    QTest::newRow("en") << "en" << "[Quick Help]" << "" << "[• Del] Delete";
    QTest::newRow("de") << "de" << "[Kurzhilfe]" << "[• Kopiere > POI]" << "[• Entf] Löschen";
    QTest::newRow("fr") << "fr" << "[Aide rapide]" << "" << "[• Del] Supprimer";
}

void TestAppReadme::helpWindow()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, germanCopyItem);
    QFETCH(QString, lastItem);

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, QDir::tempPath(), QStringLiteral("en")).run);
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    bool inspected = false;
    dialogs.answerDialog([&](QDialog &dialog) {
        // Set before the cast, so that a dialog of another class fails on the log entry below and
        // not as a dialog that never opened.
        inspected = true;
        auto *readme = qobject_cast<TReadme *>(&dialog);
        if (!readme)
            return int(QDialog::Rejected);
        // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which does not
        // fit a handler that returns int. The inner lambda takes that return, so a failed check
        // still goes on to hide the window and give an answer.
        [&] {
            QCOMPARE(readme->windowTitle(), QStringLiteral("Quillmere Readme"));
            QVERIFY(readme->isModal());
            QCOMPARE(readme->parentWidget(), &main);
            QCOMPARE(readme->windowType(), Qt::Tool);
            const Qt::WindowFlags flags = readme->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Equal minimum and maximum sizes mean that the user cannot resize the window.
            QCOMPARE(readme->minimumSize(), QSize(640, 480));
            QCOMPARE(readme->maximumSize(), QSize(640, 480));

            // The manual of the chosen language: 30 paragraphs, the title
            // first, seven of them empty lines.
            const QStringList blocks = renderedBlocks(readme->lReadme->text());
            QCOMPARE(blocks.size(), 30);
            QCOMPARE(blocks.first(), title);
            QVERIFY(blocks[1].trimmed().isEmpty());
            QCOMPARE(std::count_if(blocks.begin(), blocks.end(), [](const QString &b) { return b.trimmed().isEmpty(); }),
                     7);
            if (!germanCopyItem.isEmpty())
                QVERIFY(blocks.filter(germanCopyItem).size() == 1);
            // The unclosed <P> before the last item neither hides nor
            // repeats it.
            QCOMPARE(blocks.last(), lastItem);
            // Cuts "[• Del] Delete" before its bracket, puts the bracket back and counts the
            // blocks that contain "[• Del]". A second copy with other text behind the key would be
            // found too.
            QCOMPARE(blocks.filter(lastItem.section(u']', 0, 0) + u']').size(), 1);

            // The scroll check needs the sizes of a window that is laid out, so the window is
            // shown first.
            readme->show();
            QVERIFY(QTest::qWaitForWindowExposed(readme));
            QVERIFY(lastItemFullyVisibleAtEnd(*readme));
            QCOMPARE(readme->lReadme->contentsMargins(), QMargins(8, 8, 8, 8));
        }();
        readme->hide();
        return int(QDialog::Accepted);
    });

    main.mHelp->trigger();
    QVERIFY(inspected);
    QCOMPARE(dialogs.log, QStringList{QStringLiteral("dialog: TReadme")});
    QVERIFY(shell->Readme);
    QVERIFY(!shell->Readme->isVisible());
}

void TestAppReadme::scrollsWhenTaller()
{
    // A larger font than the default makes the French manual, the longest,
    // taller than the window.
    const QFont defaultFont = QApplication::font();
    QFont large = defaultFont;
    large.setPixelSize(18);
    // Set before the windows are built, so that they start with the large font.
    QApplication::setFont(large);

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=fr")}, QDir::tempPath(), QStringLiteral("en")).run);
    bool scrolled = false;
    dialogs.answerDialog([&](QDialog &dialog) {
        auto &readme = static_cast<TReadme &>(dialog);
        readme.show();
        if (QTest::qWaitForWindowExposed(&readme)) {
            QScrollBar *bar = readme.VertScrollBox1->verticalScrollBar();
            // The order matters: value() == 0 must be read before lastItemFullyVisibleAtEnd()
            // moves the bar. Without maximum() > 0 a text that fits would pass as well, with the
            // bar at 0 from start to end.
            scrolled = bar->maximum() > 0 && bar->value() == 0 && lastItemFullyVisibleAtEnd(readme)
                && bar->value() == bar->maximum();
        }
        readme.hide();
        return int(QDialog::Accepted);
    });
    main.mHelp->trigger();
    // Put back before the check, because a failing QVERIFY returns at once and would leave the
    // large font to the next test.
    QApplication::setFont(defaultFont);
    QVERIFY(scrolled);
}

void TestAppReadme::openedTwice()
{
    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=fr")}, QDir::tempPath(), QStringLiteral("en")).run);

    QStringList texts;
    QList<QDialog *> windows;
    for (int i = 0; i < 2; ++i) {
        dialogs.answerDialog([&](QDialog &dialog) {
            windows << &dialog;
            texts << static_cast<TReadme &>(dialog).lReadme->text();
            return int(QDialog::Accepted);
        });
        main.mHelp->trigger();
    }
    QCOMPARE(windows.size(), 2);
    // The pointers are only compared, not followed, so the first window need not exist any more.
    QVERIFY(windows[0] != windows[1]);
    QCOMPARE(texts[0], texts[1]);
}

QTEST_MAIN(TestAppReadme)
#include "tst_app_readme.moc"
