#include "ListCommands.h"

#include "AnsiCodec.h"
#include "PoiAppend.h"
#include "PoiText.h"

#include <algorithm>

qsizetype CopyChecked(TRowList &fromRows, const TPOIList &from, TRowList &toRows, TPOIList &to)
{
    TRowUpdate update(toRows);
    qsizetype copied = 0;
    const qsizetype n = fromRows.count();
    for (qsizetype pos = 0; pos < n; ++pos) {
        if (!fromRows.checked(pos))
            continue;
        fromRows.setChecked(pos, false);
        const qsizetype tag = fromRows.tag(pos);
        if (fromRows.hasOwnTexts(tag)) {
            appendRowAndRecord(toRows, to, fromRows.textOfRecord(tag, from), fromRows.detailOfRecord(tag, from),
                               from.at(tag), false);
        } else {
            const qsizetype copy = to.append(from.at(tag));
            toRows.appendPlainRow(copy, false);
        }
        ++copied;
    }
    fromRows.notifyDataChanged();
    return copied;
}

qsizetype DeleteChecked(TRowList &rows, TPOIList &list)
{
    TRowUpdate update(rows);
    std::vector<bool> remove(std::size_t(list.count()), false);
    std::vector<bool> keep(std::size_t(list.count()), true);
    qsizetype removed = 0;
    for (qsizetype tag = 0; tag < list.count(); ++tag) {
        if (rows.isRecordChecked(tag)) {
            remove[std::size_t(tag)] = true;
            keep[std::size_t(tag)] = false;
            ++removed;
        }
    }
    if (removed == 0)
        return 0;
    rows.removeRecords(remove);
    list.retain(keep);
    return removed;
}

int CompareNames(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return int(x) - int(y);
    }
    return int(a.size() - b.size());
}

void SortByName(TRowList &rows, const TPOIList &list)
{
    TRowUpdate update(rows);
    auto &order = rows.displayOrder();
    // Fold once per row, then sort indexes into the folded keys.
    std::vector<QString> keys(std::size_t(list.count()));
    for (qint32 tag : order) {
        QString key = rows.textOfRecord(tag, list);
        for (QChar &c : key)
            if (c.unicode() >= u'a' && c.unicode() <= u'z')
                c = QChar(c.unicode() - 32);
        keys[std::size_t(tag)] = std::move(key);
    }
    std::stable_sort(order.begin(), order.end(), [&keys](qint32 a, qint32 b) {
        // Ordinal comparison of the folded keys is the name comparison.
        return QStringView(keys[std::size_t(a)]).compare(keys[std::size_t(b)], Qt::CaseSensitive) < 0;
    });
}

void SortByAppearance(TRowList &rows)
{
    TRowUpdate update(rows);
    auto &order = rows.displayOrder();
    // Tags are 0..n-1: the appearance order is the identity.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
}

void Sort(TRowList &rows, const TPOIList &list)
{
    if (rows.Tag != 0)
        SortByName(rows, list);
    else
        SortByAppearance(rows);
}

QString ApplyNameTemplate(QStringView templ, QStringView name)
{
    QString out;
    out.reserve(templ.size() + name.size());
    for (QChar c : templ) {
        if (c == u'*')
            out += name;
        else
            out += c;
    }
    return out;
}

void RenameChecked(TRowList &rows, TPOIList &list, QStringView templ)
{
    {
        TRowUpdate update(rows);
        for (qsizetype pos = 0; pos < rows.count(); ++pos) {
            if (!rows.checked(pos))
                continue;
            const qsizetype tag = rows.tag(pos);
            const QString newName = ApplyNameTemplate(templ, rows.textOfRecord(tag, list));
            const QString detail = rows.detailOfRecord(tag, list);
            list[tag].name = ansi::fromUnicode(newName);
            rows.setTexts(tag, newName, detail, list.at(tag));
        }
        Sort(rows, list);
    }
}

void EditRecord(TRowList &rows, TPOIList &list, qsizetype tag, const QString &name, double lonDegrees,
                double latDegrees, const QString &id)
{
    TRowUpdate update(rows);
    TPOIData &r = list[tag];
    r.name = poi::trimmed(QByteArrayView(ansi::fromUnicode(name))).toByteArray();
    r.lon = poi::fromDegrees(lonDegrees);
    r.lat = poi::fromDegrees(latDegrees);
    r.id = poi::trimmed(QByteArrayView(ansi::fromUnicode(id))).toByteArray();
    rows.setTexts(tag, ansi::toUnicode(r.name), ansi::toUnicode(r.id), r);
    Sort(rows, list);
}
