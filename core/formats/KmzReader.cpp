#include "core/formats/KmlFile.h"

#include "core/io/CappedRead.h"
#include "core/Messages.h"
#include "core/QuillmereError.h"

#include <QHash>
#include <QScopeGuard>

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <optional>

// A KMZ file is a zip archive whose first ".kml" entry is the document. The
// archive is read from memory through minizip's file functions; the entry
// is inflated a piece at a time straight into the streaming KML reader, so
// only the archive itself is held, and a cap on the inflated bytes stops a
// zip bomb early.

namespace quillmere {

namespace {


// The archive in memory, as minizip's file functions see it.
struct MemoryFile {
    const QByteArray *data;
    ZPOS64_T pos = 0;
};

voidpf ZCALLBACK openMemory(voidpf opaque, const void *, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    return opaque;
}

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const auto total = ZPOS64_T(file->data->size());
    const ZPOS64_T n = std::min<ZPOS64_T>(size, file->pos < total ? total - file->pos : 0);
    std::memcpy(buf, file->data->constData() + file->pos, std::size_t(n));
    file->pos += n;
    return uLong(n);
}

uLong ZCALLBACK writeMemory(voidpf, voidpf, const void *, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile *>(stream)->pos; }

long ZCALLBACK seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const auto total = ZPOS64_T(file->data->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = file->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = total; break;
    default: return -1;
    }
    if (offset > total || base + offset > total)
        return -1;
    file->pos = base + offset;
    return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK errorMemory(voidpf, voidpf) { return 0; }

// Where each entry of the archive is, by name: one pass over its table of
// contents, however many icons are looked up.
using EntryIndex = QHash<QByteArray, unz64_file_pos>;

EntryIndex entryIndex(unzFile zip)
{
    EntryIndex index;
    char name[1024];
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz64_file_pos at{};
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(zip, &at) != UNZ_OK)
            break;
        if (const QByteArray key(name); !index.contains(key)) // of two entries of one name, the first
            index.insert(key, at);
    }
    return index;
}

// The bytes of the entry `name`, when it is there, unencrypted, intact and
// no larger than kMaxLayerIconSize; empty otherwise.
QByteArray entryBytes(unzFile zip, const EntryIndex &index, const QByteArray &name)
{
    const auto at = index.constFind(name);
    unz_file_info64 info{};
    if (at == index.constEnd() || unzGoToFilePos64(zip, &*at) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK || (info.flag & 1) ||
        info.uncompressed_size > ZPOS64_T(kMaxLayerIconSize) || unzOpenCurrentFile(zip) != UNZ_OK)
        return {};
    QByteArray bytes(qsizetype(info.uncompressed_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(zip, bytes.data() + total, unsigned(bytes.size() - total));
        if (got <= 0) {
            const bool intact = unzCloseCurrentFile(zip) == UNZ_OK && got == 0;
            bytes.truncate(total);
            return intact ? bytes : QByteArray();
        }
        total += got;
        if (total >= bytes.size()) { // more than its header said
            unzCloseCurrentFile(zip);
            return {};
        }
    }
}

// The pictures of the layers' icons that the archive holds (My Maps puts
// them in "images/"): an href is taken relative to the document's folder,
// else from the archive's root. Links to elsewhere keep only their href.
void readLayerIcons(unzFile zip, const QByteArray &documentName, QList<PoiLayer> &layers)
{
    const qsizetype slash = documentName.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? documentName.first(slash + 1) : QByteArray();
    QHash<QString, QByteArray> read;
    std::optional<EntryIndex> index;
    for (PoiLayer &layer : layers) {
        const QString &href = layer.iconHref;
        if (href.isEmpty() || href.contains(u"://"_qs) || href.startsWith(u'/'))
            continue;
        if (const auto known = read.constFind(href); known != read.constEnd()) {
            layer.iconPicture = *known;
            continue;
        }
        if (!index)
            index = entryIndex(zip);
        QByteArray path = href.toUtf8();
        while (path.startsWith("./"))
            path.remove(0, 2);
        QByteArray bytes = folder.isEmpty() ? QByteArray() : entryBytes(zip, *index, folder + path);
        if (bytes.isEmpty())
            bytes = entryBytes(zip, *index, path);
        read.insert(href, bytes);
        layer.iconPicture = bytes;
    }
}

bool isKmlName(const char *name)
{
    const QByteArrayView n(name);
    return n.size() > 4 && n.last(4).compare(".kml", Qt::CaseInsensitive) == 0;
}

} // namespace

LoadResult readKmz(const QByteArray &archive, const QString &fileNameForErrors, qsizetype limit)
{
    const QString &fileName = fileNameForErrors;
    const auto fail = [&](const QString &reason) { return QuillmereError(msg::notReadableKmz(fileName, reason)); };

    MemoryFile memory{&archive};
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &openMemory;
    functions.zread_file = &readMemory;
    functions.zwrite_file = &writeMemory;
    functions.ztell64_file = &tellMemory;
    functions.zseek64_file = &seekMemory;
    functions.zclose_file = &closeMemory;
    functions.zerror_file = &errorMemory;
    functions.opaque = &memory;
    unzFile zip = unzOpen2_64("archive", &functions);
    if (!zip)
        throw fail(Quillmere::tr("it is not a zip archive"));
    const auto closeZip = qScopeGuard([zip] { unzClose(zip); });

    // The first entry, in the archive's order, whose name ends in ".kml".
    char name[1024];
    unz_file_info64 info{};
    bool found = false;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw fail(Quillmere::tr("its table of contents is damaged"));
        if (isKmlName(name)) {
            found = true;
            break;
        }
    }
    if (!found)
        throw fail(Quillmere::tr("it holds no .kml document"));
    if (info.flag & 1)
        throw fail(Quillmere::tr("its document is encrypted"));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw fail(Quillmere::tr("its document cannot be unpacked"));
    auto closeEntry = qScopeGuard([zip] { unzCloseCurrentFile(zip); });

    KmlStream stream(fileName);
    QByteArray buffer(qsizetype(256) << 10, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (got < 0)
            throw fail(Quillmere::tr("its document is damaged"));
        if (got == 0)
            break;
        total += got;
        if (total > limit)
            throw fail(Quillmere::tr("its document is larger than %1").arg(msg::sizeText(limit)));
        stream.feed(QByteArrayView(buffer.constData(), got));
    }
    closeEntry.dismiss();
    if (unzCloseCurrentFile(zip) == UNZ_CRCERROR)
        throw fail(Quillmere::tr("its document is damaged"));
    LoadResult result = stream.finish();
    readLayerIcons(zip, QByteArray(name), result.layers);
    return result;
}

LoadResult readKmz(QIODevice &in, const QString &fileName)
{
    return readKmz(readAllCapped(in, fileName, kMaxKmzSize), fileName);
}

} // namespace quillmere
