#include "ui/TChangeName.h"

#include "ui/widgets/BusyCursor.h"
#include "ui/widgets/WholeTitle.h"
#include "ui/KeyedTexts.h"
#include "ui/ListSession.h"
#include "ui/RenamePreviewModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace quillmere;

TChangeName::TChangeName(ListSession &session, QWidget *parent) : QDialog(parent), session_(session)
{
    // A stand-in, not translated: FormCreate() puts the language table's
    // caption in its place.
    setWindowTitle(QStringLiteral("Batch name change"));
    resize(640, 480);
    // FormResize's rule: never narrower than 350 nor lower than 220.
    setMinimumSize(350, 220);
    keepTitleWhole(*this);

    lHead = new QLabel(this);
    lHead->setWordWrap(true);
    eTranslate = new QLineEdit(QStringLiteral("*"), this);
    // One column without headers or grid, as wide as the view, one text
    // line per row. A table rather than a QListView: a list view lays out
    // all its rows again whenever their data change, 40 ms per keystroke
    // for a million rows; a table with fixed rows does not.
    mErg = new QTableView(this);
    mErg->setObjectName(QStringLiteral("mErg"));
    mErg->horizontalHeader()->hide();
    mErg->horizontalHeader()->setStretchLastSection(true);
    mErg->verticalHeader()->hide();
    mErg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mErg->verticalHeader()->setMinimumSectionSize(0);
    mErg->verticalHeader()->setDefaultSectionSize(mErg->fontMetrics().height() + 2);
    mErg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mErg->setShowGrid(false);
    mErg->setWordWrap(false);
    mErg->setTextElideMode(Qt::ElideRight);
    mErg->setSelectionMode(QAbstractItemView::NoSelection);
    mErg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pButtons = new QWidget(this);
    pButtons->setFixedHeight(32);
    bOk = new QPushButton(pButtons);
    bOk->setText(QStringLiteral("&Ok")); // not a key of the text table: the same in every language
    bOk->setDefault(true);
    bOk->setFixedSize(80, 22);
    bCancel = new QPushButton(pButtons);
    bCancel->setFixedSize(80, 22);

    auto *buttons = new QHBoxLayout(pButtons);
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(8, 0, 8, 0);
    inner->setSpacing(8);
    inner->addWidget(lHead);
    inner->addWidget(eTranslate);
    inner->addWidget(mErg, 1);
    column->addLayout(inner, 1);
    column->addWidget(pButtons);

    connect(eTranslate, &QLineEdit::textChanged, this, &TChangeName::eTranslateChange);
    connect(bOk, &QPushButton::clicked, this, [this] {
        bOkClick();
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (PoiList *pois = session_.pois()) {
        preview_ = new RenamePreviewModel(session_.poiSide().rows(), *pois, this);
        mErg->setModel(preview_);
    }

    retranslateUi();
    FormCreate();
}

void TChangeName::FormCreate()
{
    if (const auto *texts = dynamic_cast<const KeyedTexts *>(parentWidget()))
        setWindowTitle(texts->Getressource(QStringLiteral("rsChangeNameCaption")));
    eTranslateChange();
    eTranslate->setFocus();
}

void TChangeName::retranslateUi()
{
    lHead->setText(tr("Enter the translation Text in the following field. Use a * as placeholder for the old name."));
    eTranslate->setToolTip(tr("Translation text"));
    bCancel->setText(tr("&Cancel"));
}

void TChangeName::eTranslateChange()
{
    // The view asks for the lines it shows; the rest are never formatted.
    if (preview_)
        preview_->setTemplate(eTranslate->text());
}

void TChangeName::bOkClick()
{
    BusyCursor busy;
    session_.renameChecked(eTranslate->text());
}

void TChangeName::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
