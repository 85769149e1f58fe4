/*
 * Builds one side's controls and keeps them in step with the session's rows. The rows notify the
 * model and the list follows it, while the session's sideShown signal refreshes path, counter and
 * sort buttons. Text typed in the find field goes through filter() to the model, whose row numbers
 * then differ from display positions, so a model row is mapped with position() before it is used
 * on the rows.
 */
#include "ui/SidePanel.h"

#include "ui/ListSession.h"
#include "ui/RowModel.h"
#include "ui/widgets/AnchorPanel.h"
#include "ui/widgets/ButtonList.h"
#include "ui/widgets/FilteredListView.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/RowDelegate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace quillmere {

namespace {

constexpr int kButtonW = 80;
constexpr int kButtonH = 22;

QLabel *makeLabel(AnchorPanel *panel, const QRect &design, Qt::Alignment align, int anchors)
{
    auto *label = new QLabel;
    label->setAlignment(align | Qt::AlignVCenter);
    panel->place(label, design, anchors);
    return label;
}

} // namespace

SidePanel::SidePanel(ListSession &session, ListSide side, const Design &design, QObject *parent)
    : QObject(parent), session_(session), side_(side), panel_(new AnchorPanel(DesignSize)),
      model_(std::make_unique<RowModel>(session.side(side)))
{
    using A = AnchorPanel;
    const int m = design.margin;
    // The order of placing is the order of the focus chain.
    open = addButton(ButtonList::Open, QRect(m, 8, 0, 0), A::Left | A::Top, design.names[0], false);
    path = new PathLabel;
    panel_->place(path, QRect(96, 8, 241, 17), A::Left | A::Top | A::Right);
    sortLabel = makeLabel(panel_, QRect(design.sortLabelX, 43, 73, 17), Qt::AlignRight, A::Left | A::Top);
    byAppearance = addButton(ButtonList::Appearance, QRect(design.sortX, 40, 0, 0), A::Left | A::Top,
                             design.names[3], true);
    // 88 is the 80 of a standard button and a gap of 8: with sortX 88 the first button spans 88 to
    // 168 and this one begins at 176.
    byName = addButton(ButtonList::SortByName, QRect(design.sortX + 88, 40, 0, 0), A::Left | A::Top,
                       design.names[4], true);
    counter = makeLabel(panel_, QRect(288, 40, 48, 25), Qt::AlignRight, A::Top | A::Right | A::FitText);

    list = new FilteredListView;
    list->setModel(model_.get());
    list->setItemDelegate(new RowDelegate(list));
    // A million rows scroll smoothly only when Qt need not measure each one.
    list->setUniformItemSizes(true);
    list->setAlternatingRowColors(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    // In the design the list ends at 71 + 338 = 409, just above the check buttons at 416.
    panel_->place(list, QRect(8, 71, DesignSize.width() - 16, DesignSize.height() - 142), A::All);
    needList_.push_back(list); // enabled until the window first says otherwise

    checkAll = addButton(ButtonList::CheckAll, QRect(m, 416, 22, 22), A::Left | A::Bottom, design.names[7], true);
    checkNone =
        addButton(ButtonList::CheckNone, QRect(m + 28, 416, 22, 22), A::Left | A::Bottom, design.names[8], true);

    path->setObjectName(QLatin1String(design.names[1]));
    sortLabel->setObjectName(QLatin1String(design.names[2]));
    counter->setObjectName(QLatin1String(design.names[5]));
    list->setObjectName(QLatin1String(design.names[6]));
    byAppearance->setCheckable(true);
    byName->setCheckable(true);
    counter->setText(QStringLiteral("0"));

    // The eye reads the find field before its list, and so does Tab.
    QWidget::setTabOrder(findField(), list);
    connect(findField(), &QLineEdit::textChanged, this, &SidePanel::filter);
    connect(checkAll, &QPushButton::clicked, this, [this] { checkAllRows(true); });
    connect(checkNone, &QPushButton::clicked, this, [this] { checkAllRows(false); });
    // The signal names the side that was shown; a panel ignores the other one.
    connect(&session_, &ListSession::sideShown, this, [this](ListSide shown) {
        if (shown == side_)
            showSide();
    });
}

// Defined here, where RowModel is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete the model.
SidePanel::~SidePanel() = default;

QPushButton *SidePanel::addButton(int icon, const QRect &design, int anchors, const char *name, bool needsList)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setIcon(ButtonList::icon(icon));
    b->setIconSize(QSize(ButtonList::Size, ButtonList::Size));
    QRect r = design;
    // Width 0 marks a text button: QRect(m, 8, 0, 0) becomes 80 by 22 at the same corner, while
    // the 22 by 22 check buttons keep their size.
    if (r.width() == 0) {
        r.setSize(QSize(kButtonW, kButtonH));
        anchors |= AnchorPanel::FitText; // a button with text
    }
    panel_->place(b, r, anchors);
    // Starts disabled and stays so until enableFor(true).
    if (needsList) {
        needList_.push_back(b);
        b->setEnabled(false);
    }
    return b;
}

void SidePanel::enableFor(bool loaded)
{
    for (QWidget *w : needList_)
        w->setEnabled(loaded);
}

QLineEdit *SidePanel::findField() const { return list->findField(); }

QLabel *SidePanel::shownLabel() const { return list->shownLabel(); }

void SidePanel::showSide()
{
    const PoiSide &s = session_.side(side_);
    const ListSession::SortButtons pressed = session_.sortButtons(side_);
    // setChecked() does not emit clicked, so showing the state starts no sort; a value other than
    // these two leaves both buttons up.
    byAppearance->setChecked(pressed == ListSession::SortButtons::Appearance);
    byName->setChecked(pressed == ListSession::SortButtons::Name);
    path->setText(s.fileName);
    counter->setText(QString::number(s.rows().count()));
}

void SidePanel::filter(const QString &text)
{
    // The row that was current when Find began, or that the user made
    // current while filtering, stays current wherever the filter shows it;
    // a new filter loses the current index, so it is kept here.
    if (const QModelIndex current = list->currentIndex(); current.isValid())
        findCurrent_ = model_->position(current.row());
    // The old position has to be read before this call, since position() maps through the filter
    // that is replaced here.
    model_->setFilterText(text);
    // With display position 7 current, a filter that hides it gives row -1, yet findCurrent_ stays
    // 7, so a later filter that shows it makes it current again.
    const int row = findCurrent_ >= 0 ? model_->rowAt(findCurrent_) : -1;
    if (row >= 0) {
        const QModelIndex again = model_->index(row);
        list->setCurrentIndex(again);
        // Emptied (Escape, the clear button): that row in view, rather than
        // the list starting again at its top, so the next Space or Delete
        // acts on it.
        if (text.isEmpty())
            list->scrollTo(again, QAbstractItemView::PositionAtCenter);
    }
    // Find is over: the next one starts from whatever row is current then.
    if (text.isEmpty())
        findCurrent_ = -1;
}

void SidePanel::updateShown(const QLocale &locale)
{
    // Stays empty without a filter, which clears the label. The text is looked up in TMain's
    // translation context, not this class's.
    QString text;
    if (model_->isFiltered())
        text = QCoreApplication::translate("TMain", "%1 of %2 shown")
                   .arg(locale.toString(model_->rowCount()), locale.toString(session_.side(side_).rows().count()));
    shownLabel()->setText(text);
}

void SidePanel::checkAllRows(bool on)
{
    RowList &rows = session_.side(side_).rows();
    // Reaches the rows the filter hides as well, unlike checkShown().
    rows.setAllChecked(on);
    rows.notifyDataChanged();
}

void SidePanel::checkShown(bool on)
{
    RowList &rows = session_.side(side_).rows();
    // With display positions 4 and 9 shown, model rows 0 and 1 set the marks of 4 and 9;
    // unfiltered, the loop reaches every row.
    for (int row = 0; row < model_->rowCount(); ++row)
        rows.setChecked(model_->position(row), on);
    rows.notifyDataChanged();
}

qsizetype SidePanel::hiddenChecked() const
{
    if (!model_->isFiltered())
        return 0;
    const RowList &rows = session_.side(side_).rows();
    // Found by subtraction, visiting only the shown rows: 5 checked in all and 2 of them shown
    // leaves 3 hidden.
    qsizetype shownChecked = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        shownChecked += rows.checked(model_->position(row));
    return rows.checkedCount() - shownChecked;
}

qsizetype SidePanel::hiddenRows() const
{
    return model_->isFiltered() ? session_.side(side_).rows().count() - model_->rowCount() : 0;
}

// The row must lie within 0 and rowCount() - 1, as position() uses it directly as an index while
// filtered.
qsizetype SidePanel::tagAt(int modelRow) const
{
    return session_.side(side_).rows().tag(model_->position(modelRow));
}

} // namespace quillmere
