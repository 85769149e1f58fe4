#include "core/formats/PoiLayers.h"

#include "core/device/CategoryName.h"

#include <QSet>
#include <QStringList>

namespace quillmere {

namespace {

// Names on a FAT card clash without regard to letter case; category names
// are ASCII, so folding ASCII letters is enough.
QString folded(const QString &name) { return name.toLower(); }

// `name` made ASCII- and FAT-safe; empty when nothing usable is left. A
// name Windows keeps for a device ("CON", "com1.txt") gets a "_" after the
// device word ("CON_", "com1_.txt"): the name stays recognisable.
QString safeName(const QString &name)
{
    const auto shortened = [](const QString &text) {
        return text.size() > kMaxCategoryName ? asciiCategoryName(text.left(kMaxCategoryName)) : text;
    };
    QString safe = shortened(asciiCategoryName(name));
    if (safe.isEmpty() || categoryNameProblem(safe).isEmpty())
        return safe;
    // What asciiCategoryName leaves can only be refused as a device name.
    const qsizetype word = safe.size() > 3 && safe.at(3).isDigit() ? 4 : 3;
    safe = shortened(safe.left(word) + u'_' + safe.mid(word));
    return categoryNameProblem(safe).isEmpty() ? safe : QString();
}

// `base` with " `number`", cut so that the whole stays a valid length.
QString numbered(const QString &base, int number)
{
    const QString suffix = u' ' + QString::number(number);
    const QString cut = base.size() + suffix.size() > kMaxCategoryName
                            ? asciiCategoryName(base.left(kMaxCategoryName - suffix.size()))
                            : base;
    return cut + suffix;
}

} // namespace

QList<LayerCategory> layerCategories(const QList<PoiLayer> &layers, qsizetype recordCount,
                                     const QString &fallbackName)
{
    QList<LayerCategory> categories;
    QStringList bases;
    const auto inRange = [recordCount](quint32 record) { return qsizetype(record) < recordCount; };
    if (layers.isEmpty()) {
        if (recordCount <= 0)
            return categories;
        LayerCategory all;
        all.records.reserve(recordCount);
        for (qsizetype i = 0; i < recordCount; ++i)
            all.records.append(quint32(i));
        categories.append(std::move(all));
        bases.append(safeName(fallbackName));
    } else {
        for (const PoiLayer &layer : layers) {
            LayerCategory category{QString(), {}, layer.iconHref, layer.iconPicture};
            for (const quint32 record : layer.records)
                if (inRange(record))
                    category.records.append(record);
            if (category.records.isEmpty())
                continue;
            categories.append(std::move(category));
            bases.append(safeName(layer.name));
        }
    }

    // Every layer's own name is reserved, so that a numbered name never
    // takes the name of a later layer ("A", "A", "A 2" give "A", "A 3", "A 2").
    QSet<QString> reserved;
    for (const QString &base : bases)
        if (!base.isEmpty())
            reserved.insert(folded(base));
    QSet<QString> taken;
    const auto isFree = [&](const QString &name) {
        const QString key = folded(name);
        return !taken.contains(key) && !reserved.contains(key);
    };
    int unnamed = 0;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QString &base = bases.at(i);
        QString name;
        if (base.isEmpty()) {
            do
                name = u"Layer "_qs + QString::number(++unnamed);
            while (!isFree(name));
        } else if (!taken.contains(folded(base))) {
            name = base;
        } else {
            int number = 1;
            do
                name = numbered(base, ++number);
            while (!isFree(name));
        }
        taken.insert(folded(name));
        categories[i].name = name;
    }
    return categories;
}

} // namespace quillmere
