#include "app/TReadme.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>


namespace {

// The manual marks its empty lines with paragraphs that hold one blank.
// Qt drops such paragraphs and gives every other one a 12-pixel gap above
// and below; here the blank becomes a no-break space, so the empty line
// stays, and paragraphs follow each other without a gap.
QString forQtRichText(QString markup)
{
    static const QRegularExpression blankParagraph(QStringLiteral("<p>\\s+</p>"),
                                                   QRegularExpression::CaseInsensitiveOption);
    markup.replace(blankParagraph, QStringLiteral("<p>&nbsp;</p>"));
    return QStringLiteral("<html><head><style>p { margin-top: 0px; margin-bottom: 0px; }</style></head>"
                          "<body>%1</body></html>")
        .arg(markup);
}

} // namespace

TReadme::TReadme(const QString &readmeText, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Quillmere Readme"));
    setModal(true);
    setFixedSize(640, 480);

    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setWidgetResizable(true);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);

    lReadme = new QLabel(content);
    lReadme->setObjectName(QStringLiteral("lReadme"));
    lReadme->setTextFormat(Qt::RichText);
    lReadme->setWordWrap(true);
    lReadme->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lReadme->setContentsMargins(8, 8, 8, 8);
    lReadme->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lReadme->setText(forQtRichText(readmeText));
    column->addWidget(lReadme);
    column->addStretch(1);

    VertScrollBox1->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VertScrollBox1);

    // Placed here rather than by Qt's guess, which goes wrong before the
    // frame of the window is known.
    if (owner)
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}
