#include "core/device/DeviceCategories.h"

#include "core/device/CategorySave.h"
#include "core/formats/Ov2File.h"
#include "core/formats/Ov2Records.h"
#include "core/io/AtomicWrite.h"
#include "core/Messages.h"
#include "core/PoiList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace quillmere {

namespace {

// What is wrong with a file, gathered as the walk over its records finds it.
class DamageReport {
public:
    void add(ov2::Damage kind, qint64 offset, qint64 bytes)
    {
        switch (kind) {
        case ov2::Damage::Skipped:
            if (skippedPlaces_++ == 0)
                firstSkipped_ = offset;
            skippedBytes_ += bytes;
            break;
        case ov2::Damage::PoiCutOff:
            ++poisCutOff_;
            cutOffAt_ = offset;
            break;
        case ov2::Damage::RecordCutOff:
            cutOffAt_ = offset;
            break;
        }
    }
    void readFailed(qint64 offset, const QString &reason)
    {
        readFailedAt_ = offset;
        readError_ = reason;
    }
    bool readFailed() const { return readFailedAt_ >= 0; }
    const QString &readError() const { return readError_; }

    // Records, or parts of them, that the file held and the walk could not
    // read: each stretch of bytes passed over, each POI record cut short.
    qsizetype lost() const { return skippedPlaces_ + poisCutOff_; }

    QString text() const
    {
        QStringList parts;
        if (skippedPlaces_ > 0)
            parts << Quillmere::tr("Unreadable bytes were skipped: %1 bytes in all, the first at byte %2; "
                                   "stretches skipped: %3.")
                         .arg(skippedBytes_)
                         .arg(firstSkipped_)
                         .arg(skippedPlaces_);
        if (cutOffAt_ >= 0)
            parts << Quillmere::tr("The file ends inside the record at byte %1.").arg(cutOffAt_);
        if (readFailedAt_ >= 0)
            parts << Quillmere::tr("Reading stopped at byte %1: %2").arg(readFailedAt_).arg(readError_);
        return parts.join(u' ');
    }

private:
    qsizetype skippedPlaces_ = 0;
    qint64 skippedBytes_ = 0;
    qint64 firstSkipped_ = -1;
    qsizetype poisCutOff_ = 0;
    qint64 cutOffAt_ = -1;
    qint64 readFailedAt_ = -1;
    QString readError_;
};

// Counts a file's POIs and finds out whether it is indexed, record by
// record, without keeping any.
class CategoryScan : public ov2::RecordVisitor {
public:
    void skipper(qint64 offset, quint32 length)
    {
        leaveAreasEndingBy(offset);
        anySkipper_ = true;
        open_.push_back({offset + qint64(length), 0});
    }
    void poi(const ov2::PoiRecord &record)
    {
        ++pois;
        leaveAreasEndingBy(record.offset);
        qsizetype &direct = open_.empty() ? outside_ : open_.back().second;
        if (++direct > kIndexedAreaPois)
            crowded_ = true;
    }
    void damage(ov2::Damage kind, qint64 offset, qint64 bytes) { report.add(kind, offset, bytes); }

    bool indexed() const { return anySkipper_ && !crowded_; }

    qsizetype pois = 0;
    DamageReport report;

private:
    // The areas around the position are those whose ends lie beyond it.
    void leaveAreasEndingBy(qint64 offset)
    {
        while (!open_.empty() && open_.back().first <= offset)
            open_.pop_back();
    }

    // The skipper areas that hold the position, innermost last: where each
    // ends, and how many POIs it holds directly.
    std::vector<std::pair<qint64, qsizetype>> open_;
    qsizetype outside_ = 0; // POIs outside every area
    bool anySkipper_ = false;
    bool crowded_ = false;
};

// Keeps every whole POI record as it is, for writing it again.
class RecordCollector : public ov2::RecordVisitor {
public:
    explicit RecordCollector(qint64 fileSize)
    {
        // As the reader does: room for the most records the bytes can hold,
        // which costs address space, not memory.
        if (fileSize > 0)
            records.reserve(qsizetype(fileSize / 14 + 1), qsizetype(fileSize));
    }
    void poi(const ov2::PoiRecord &record)
    {
        if (record.cutOff)
            return; // counted as lost by the report
        const auto size = quint32(record.bytes.size());
        if (ov2::readU32(reinterpret_cast<const unsigned char *>(record.bytes.data()) + 1) == size) {
            records.append(record.bytes, {}, record.lon, record.lat);
            return;
        }
        // Its L disagrees with its strings: an indexed file's areas add up
        // the records' sizes, and a device may step by L.
        QByteArray mended = record.bytes.toByteArray();
        for (int i = 0; i < 4; ++i)
            mended[1 + i] = char(size >> (8 * i) & 0xFF);
        records.append(mended, {}, record.lon, record.lat);
    }
    void damage(ov2::Damage kind, qint64 offset, qint64 bytes) { report.add(kind, offset, bytes); }

    PoiList records; // each record's bytes as its name
    DamageReport report;
};

bool isCategoryFile(const QString &fileName)
{
    return fileName.size() > 4 && fileName.endsWith(u".ov2"_qs, Qt::CaseInsensitive);
}

// The category's name: its file's name without ".ov2".
QString categoryNameOf(const QString &fileName)
{
    return isCategoryFile(fileName) ? fileName.chopped(4) : fileName;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Walks the file's records with `visitor`; a failed read is added to
// `report`. Throws QuillmereError when the file cannot be opened.
template <class Visitor>
void walkFile(const QString &fileName, Visitor &visitor, DamageReport &report, qint64 *size = nullptr)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillmereError(msg::cannotOpen(fileName, file.errorString()));
    if (size)
        *size = file.size();
    ov2::ByteWindow window(file, ov2::kReadChunkBytes);
    ov2::walkRecords(window, visitor);
    if (window.readFailed())
        report.readFailed(window.offset(), file.errorString());
}

// The category of a file before its records are read.
DeviceCategory categoryOf(const QString &ov2Path, const QString &iconPath)
{
    const QFileInfo info(ov2Path);
    DeviceCategory category;
    category.name = categoryNameOf(info.fileName());
    category.filePath = info.absoluteFilePath();
    category.iconPath = iconPath;
    category.bytes = info.size();
    return category;
}

// Counts the category's POIs and finds out whether it is indexed and what
// is damaged. Throws QuillmereError when the file cannot be opened.
void scan(DeviceCategory &category)
{
    CategoryScan walk;
    walkFile(category.filePath, walk, walk.report, &category.bytes);
    category.pois = walk.pois;
    category.indexed = walk.indexed();
    category.damage = walk.report.text();
}

} // namespace

DeviceCategory readCategory(const QString &ov2Path)
{
    const QFileInfo info(ov2Path);
    DeviceCategory category =
        categoryOf(ov2Path, existingCategoryIcon(info.absolutePath(), categoryNameOf(info.fileName())));
    scan(category);
    return category;
}

QList<DeviceCategory> categoriesIn(const QString &mapFolder)
{
    const QFileInfo folderInfo(mapFolder);
    if (!folderInfo.exists())
        throw QuillmereError(msg::cannotRead(mapFolder, systemReason(ENOENT)));
    if (!folderInfo.isDir())
        throw QuillmereError(msg::cannotRead(mapFolder, systemReason(ENOTDIR)));
    if (!folderInfo.isReadable())
        throw QuillmereError(msg::cannotRead(mapFolder, systemReason(EACCES)));
    const QDir folder(folderInfo.absoluteFilePath());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // One listing finds every icon: the names without ".bmp", folded.
    QHash<QString, QString> icons;
    for (const QString &f : files)
        if (f.size() > 4 && f.endsWith(u".bmp"_qs, Qt::CaseInsensitive))
            icons.insert(f.chopped(4).toCaseFolded(), folder.absoluteFilePath(f));

    QList<DeviceCategory> categories;
    for (const QString &f : files) {
        if (!isCategoryFile(f))
            continue;
        DeviceCategory category =
            categoryOf(folder.absoluteFilePath(f), icons.value(f.chopped(4).toCaseFolded()));
        try {
            scan(category);
        } catch (const QuillmereError &e) {
            // Listed all the same, with why it could not be read.
            category.damage = e.message();
        }
        categories << category;
    }
    std::sort(categories.begin(), categories.end(), [](const DeviceCategory &a, const DeviceCategory &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return categories;
}

ReindexResult reindexOv2File(const QString &ov2Path, bool force)
{
    RecordCollector collector(QFileInfo(ov2Path).size());
    walkFile(ov2Path, collector, collector.report);
    ReindexResult result;
    result.kept = collector.records.count();
    result.lost = collector.report.lost();
    result.damage = collector.report.text();
    // What was read before a read of the device failed is not all there
    // is: refused even with force, so nothing sound is thrown away.
    if (collector.report.readFailed())
        throw QuillmereError(msg::cannotRead(ov2Path, collector.report.readError()));
    if (!result.damage.isEmpty() && !force)
        throw DamagedOv2Error(Quillmere::tr("\"%1\" is damaged and was left as it was: %2").arg(ov2Path, result.damage));
    writeFileAtomically(ov2Path, [&](const ChunkSink &sink) {
        return formatOv2RecordsIndexedInto(ov2Path, collector.records, sink);
    });
    return result;
}

} // namespace quillmere
