/*
 * Searches names and IDs through one folded buffer indexed by record tag. build() fills it on
 * first use, and match() folds the typed text the same way, marks the records hit and then walks
 * the display order to turn them into positions. Sorting or checking rows therefore leaves the
 * buffer valid, while a change to records or texts needs invalidate() first.
 */
#include "core/RowFilter.h"

#include "core/AnsiCodec.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillmere {

std::string foldForFilter(QStringView text)
{
    // Compatibility decomposition splits an accented letter into its base and a combining mark, so
    // dropping marks turns "É" into "E" and case folding then gives "e". Null characters go too,
    // because build() uses them as separators and a needle must not match across one.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing || c.unicode() == 0)
            continue;
        kept += c;
    }
    return kept.toCaseFolded().toStdString();
}

namespace {

// The folded UTF-8 of every byte of the ANSI code page.
const std::array<std::string, 256> &byteFolds()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            t[std::size_t(b)] = foldForFilter(ansi::toUnicode(QByteArrayView(&c, 1)));
        }
        return t;
    }();
    return table;
}

void appendFolded(std::string &out, QByteArrayView bytes)
{
    const auto &table = byteFolds();
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        // Printable ASCII in runs: copied at once, upper case lowered.
        const char *run = p;
        // The casts matter where char is signed: bytes from 0x80 up would otherwise compare as
        // negative.
        while (p < end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        if (p > run) {
            const std::size_t from = out.size();
            out.append(run, std::size_t(p - run));
            for (std::size_t i = from; i < out.size(); ++i)
                if (out[i] >= 'A' && out[i] <= 'Z')
                    out[i] = char(out[i] + ('a' - 'A'));
        }
        if (p < end)
            out += table[static_cast<unsigned char>(*p++)];
    }
}

} // namespace

void RowFilter::invalidate()
{
    built_ = false;
    // Swapping with a temporary releases the memory, which clear() would keep as capacity.
    std::string().swap(folded_);
    std::vector<quint32>().swap(starts_);
}

void RowFilter::build(const RowList &rows, const PoiList &list)
{
    const qsizetype n = list.count();
    folded_.clear();
    std::size_t bytes = 2 * std::size_t(n);
    for (qsizetype tag = 0; tag < n; ++tag) {
        const auto p = list.at(tag);
        bytes += std::size_t(p.name.size() + p.id.size());
    }
    // Two separators per record are counted above; the extra eighth leaves room for bytes that
    // grow when folded to UTF-8.
    folded_.reserve(bytes + bytes / 8);
    // The additional last entry lets match() read starts_[tag + 1] for the last record as well.
    starts_.assign(std::size_t(n) + 1, 0);
    for (qsizetype tag = 0; tag < n; ++tag) {
        starts_[std::size_t(tag)] = quint32(folded_.size());
        // Rows with texts of their own are indexed by what they show, not by the record's bytes.
        if (rows.hasOwnTexts(tag)) {
            folded_ += foldForFilter(rows.textOfRecord(tag, list));
            folded_ += '\0';
            folded_ += foldForFilter(rows.detailOfRecord(tag, list));
        } else {
            const auto p = list.at(tag);
            appendFolded(folded_, p.name);
            folded_ += '\0';
            appendFolded(folded_, p.id);
        }
        folded_ += '\0';
    }
    starts_[std::size_t(n)] = quint32(folded_.size());
    built_ = true;
}

std::vector<qint32> RowFilter::match(const RowList &rows, const PoiList &list, const QString &text)
{
    if (!built_)
        build(rows, list);
    const std::string needle = foldForFilter(text);
    std::vector<qint32> out;
    // Also reached when the text folds to nothing, such as a lone combining mark: every row
    // matches.
    if (needle.empty()) {
        out.resize(std::size_t(rows.count()));
        for (qsizetype pos = 0; pos < rows.count(); ++pos)
            out[std::size_t(pos)] = qint32(pos);
        return out;
    }
    std::vector<quint8> hit(std::size_t(list.count()), 0);
    const std::string_view hay(folded_);
    std::size_t at = hay.find(needle);
    while (at != std::string_view::npos) {
        // The record the hit lies in; the search goes on after it.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), quint32(at));
        const std::size_t tag = std::size_t(next - starts_.begin()) - 1;
        hit[tag] = 1;
        at = hay.find(needle, starts_[tag + 1]);
    }
    const std::vector<qint32> &order = rows.displayOrder();
    for (std::size_t pos = 0; pos < order.size(); ++pos)
        if (hit[std::size_t(order[pos])])
            out.push_back(qint32(pos));
    return out;
}

} // namespace quillmere
