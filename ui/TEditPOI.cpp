#include "ui/TEditPOI.h"

#include "ui/KeyedTexts.h"
#include "ui/widgets/NumberBox.h"
#include "ui/widgets/WholeTitle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace quillmere;

TEditPOI::TEditPOI(QWidget *parent) : QDialog(parent)
{
    // A tool window with only the close icon, at its design size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(319, 140);

    Label1 = new QLabel(this);
    Label1->setGeometry(8, 8, 73, 17);
    eName = new QLineEdit(this);
    eName->setGeometry(80, 8, 233, 22);
    eName->setPlaceholderText(QStringLiteral("Name")); // a prompt, the same in every language
    Label2 = new QLabel(this);
    Label2->setGeometry(8, 32, 73, 17);
    eLong = new NumberBox(-180, 180, 5, this);
    eLong->setGeometry(80, 32, 233, 22);
    Label3 = new QLabel(this);
    Label3->setGeometry(8, 56, 73, 17);
    eLat = new NumberBox(-90, 90, 5, this);
    eLat->setGeometry(80, 56, 233, 22);
    Label4 = new QLabel(this);
    Label4->setGeometry(8, 80, 73, 17);
    eID = new QLineEdit(this);
    eID->setGeometry(80, 80, 233, 22);
    eID->setPlaceholderText(QStringLiteral("ID"));
    bOK = new QPushButton(this);
    bOK->setGeometry(144, 112, 80, 22);
    bOK->setDefault(true);
    bCancel = new QPushButton(this);
    bCancel->setGeometry(232, 112, 80, 22);

    Label1->setBuddy(eName);
    Label2->setBuddy(eLong);
    Label3->setBuddy(eLat);
    Label4->setBuddy(eID);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Name and ID first: they are what is edited most.
    setTabOrder(eName, eID);
    setTabOrder(eID, bOK);
    setTabOrder(bOK, bCancel);
    setTabOrder(bCancel, eLong);
    setTabOrder(eLong, eLat);

    retranslateUi();
    FormCreate();
}

void TEditPOI::FormCreate()
{
    keepTitleWhole(*this);
    // The caption is fixed when the dialog is created, in the language then;
    // the language table has it. Only a dialog without the main window (in
    // a test) keeps the untranslated stand-in.
    const auto *texts = dynamic_cast<const quillmere::KeyedTexts *>(parentWidget());
    setWindowTitle(texts ? texts->Getressource(QStringLiteral("rsEditPOICaption")) : QStringLiteral("Edit a POI"));
}

void TEditPOI::accept()
{
    // OK by its access key or by Return leaves the focus where it is: the
    // boxes take what was typed now.
    bool refused = false;
    for (NumberBox *box : {eLong, eLat}) {
        box->interpretText();
        if (box->takeNewRefusal() && !refused) {
            refused = true;
            box->setFocus();
        }
    }
    if (!refused)
        QDialog::accept();
}

void TEditPOI::retranslateUi()
{
    Label1->setText(tr("Name:"));
    Label2->setText(tr("Longitude:"));
    Label3->setText(tr("Latitude:"));
    Label4->setText(tr("ID:"));
    bOK->setText(tr("&OK"));
    bCancel->setText(tr("&Cancel"));
}

void TEditPOI::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}
