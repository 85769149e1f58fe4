#include "TReadme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Qt gives every paragraph a 12-pixel gap above and below; the manual marks
// its empty lines with paragraphs of their own, so paragraphs are set line
// after line without a gap.
QString withPlainParagraphs(const QString &markup)
{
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
    lReadme->setText(withPlainParagraphs(readmeText));
    column->addWidget(lReadme);
    column->addStretch(1);

    VertScrollBox1->setWidget(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VertScrollBox1);
}
