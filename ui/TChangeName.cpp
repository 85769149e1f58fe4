#include "TChangeName.h"

#include "ListCommands.h"
#include "TBusyCursor.h"
#include "TMain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TChangeName::TChangeName(TMain *main) : QDialog(main), main_(main)
{
    setWindowTitle(tr("Batch name change"));
    resize(640, 480);
    // FormResize's rule: never narrower than 350 nor lower than 220.
    setMinimumSize(350, 220);

    lHead = new QLabel(this);
    lHead->setWordWrap(true);
    eTranslate = new QLineEdit(QStringLiteral("*"), this);
    mErg = new QPlainTextEdit(this);
    mErg->setReadOnly(true);
    mErg->setLineWrapMode(QPlainTextEdit::NoWrap);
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

    const TRowList &rows = main_->POIRows();
    if (main_->POIs())
        for (qsizetype pos = 0; pos < rows.count(); ++pos)
            if (rows.checked(pos))
                checkedTags_.push_back(qint32(rows.tag(pos)));

    retranslateUi();
    FormCreate();
}

void TChangeName::FormCreate()
{
    setWindowTitle(main_->Getressource(QStringLiteral("rsChangeNameCaption")));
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
    if (!main_->POIs())
        return;
    const QString templ = eTranslate->text();
    const TRowList &rows = main_->POIRows();
    const TPOIList &list = *main_->POIs();
    QString text;
    text.reserve(qsizetype(checkedTags_.size()) * (templ.size() + 24));
    for (std::size_t i = 0; i < checkedTags_.size(); ++i) {
        if (i > 0)
            text += u'\n';
        text += ApplyNameTemplate(templ, rows.textOfRecord(checkedTags_[i], list));
    }
    // One document replacement instead of a line per row.
    mErg->setUpdatesEnabled(false);
    mErg->setPlainText(text);
    mErg->setUpdatesEnabled(true);
}

void TChangeName::bOkClick()
{
    if (!main_->POIs())
        return;
    TBusyCursor busy;
    RenameChecked(main_->POIRows(), *main_->POIs(), eTranslate->text());
}

void TChangeName::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
