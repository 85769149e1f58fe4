#include "core/formats/dump/DumpEntries.h"

#include "core/AnsiCodec.h"
#include "core/formats/dump/DumpJson.h"
#include "core/formats/dump/DumpWalks.h"
#include "core/PoiAppend.h"
#include "core/PoiText.h"

#include <optional>

namespace quillmere {

// The entry tables, written once for both walks (DumpWalks.h). The kinds:
//   text: a string; a number, true or false stands for its JSON text, null
//     for empty text; an object or array does not qualify;
//   boolean: true or false;
//   integer (millionths of a degree): an optional minus and decimal digits
//     within the signed 32-bit range; a fraction, an exponent or a quoted
//     number does not qualify;
//   degrees: a number, or a string holding exactly one JSON number, as a
//     double (beyond the double range an infinity, which saturates).

namespace {

using namespace quillmere;

struct Target {
    RowList &view;
    PoiList &list;
    qsizetype &skipped; // entries marked as removed
};

// Coordinates in millionths of a degree, both required.
struct Millionths {
    qint32 lon = 0, lat = 0;
    bool hasLon = false, hasLat = false;

    template <class Json>
    void read(Json &json, typename Json::Value v)
    {
        json.members(v, {"longitude", "latitude"}, [&](std::size_t i, typename Json::Value x) {
            if (i == 0)
                hasLon = json.int32(x, lon);
            else
                hasLat = json.int32(x, lat);
        });
    }
    bool complete() const { return hasLon && hasLat; }
};

// "removed", when it is a boolean. Only an explicit false keeps an entry.
template <class Json>
std::optional<bool> readRemoved(Json &json, typename Json::Value v)
{
    bool b = false;
    return json.boolean(v, b) ? std::optional<bool>(b) : std::nullopt;
}

// An element of "favorites.favorites".
template <class Json>
void readFavourite(Json &json, typename Json::Value element, Target &target)
{
    using Value = typename Json::Value;
    std::optional<bool> removed;
    QString name, id;
    bool hasName = false, hasId = false;
    Millionths at;
    json.members(element, {"removed", "favorite"}, [&](std::size_t i, Value v) {
        if (i == 0) {
            removed = readRemoved(json, v);
            return;
        }
        json.members(v, {"name", "id", "location"}, [&](std::size_t j, Value w) {
            if (j == 0)
                hasName = json.text(w, name);
            else if (j == 1)
                hasId = json.text(w, id);
            else
                at.read(json, w);
        });
    });
    if (json.needsSource())
        return;
    if (removed == true)
        ++target.skipped;
    if (removed != false || !hasName || !hasId || !at.complete())
        return;
    appendPoi(target.view, target.list, name, id, poi::fromMillionths(at.lon), poi::fromMillionths(at.lat));
}

// "mapLocation.pointLatLon": [latitude, longitude, ...] in degrees. Anything
// but an array means no coordinates (0, 0); an array must start with two
// numbers.
template <class Json>
bool readLatLon(Json &json, typename Json::Value v, double &lat, double &lon)
{
    int count = 0;
    bool ok = true;
    const bool isArray = json.elements(v, [&](typename Json::Value e) {
        if (count < 2)
            ok = ok && json.degrees(e, count == 0 ? lat : lon);
        ++count;
    });
    return !isArray || (ok && count >= 2);
}

// An element of "places"; it has no "removed".
template <class Json>
void readPlace(Json &json, typename Json::Value element, Target &target)
{
    using Value = typename Json::Value;
    QString name, id;
    bool hasName = false, hasId = false, coordinatesOk = true;
    double lat = 0, lon = 0;
    json.members(element, {"mapLocation", "id"}, [&](std::size_t i, Value v) {
        if (i == 1) {
            hasId = json.text(v, id);
            return;
        }
        json.members(v, {"locationInfo", "pointLatLon"}, [&](std::size_t j, Value w) {
            if (j == 1) {
                coordinatesOk = readLatLon(json, w, lat, lon);
                return;
            }
            json.members(w, {"customName"}, [&](std::size_t, Value x) { hasName = json.text(x, name); });
        });
    });
    if (json.needsSource() || !hasName || !hasId || !coordinatesOk)
        return;
    appendPoi(target.view, target.list, name, id, poi::fromDegrees(lon), poi::fromDegrees(lat));
}

// A member of a "stores" object: the member's name is the entry's key.
template <class Json>
void readStored(Json &json, const QString &key, typename Json::Value entry, Target &target)
{
    using Value = typename Json::Value;
    std::optional<bool> removed;
    QString name;
    bool hasName = false;
    Millionths at;
    json.members(entry, {"removed", "value"}, [&](std::size_t i, Value v) {
        if (i == 0) {
            removed = readRemoved(json, v);
            return;
        }
        json.members(v, {"metadata", "location"}, [&](std::size_t j, Value w) {
            if (j == 0) {
                json.members(w, {"name"}, [&](std::size_t, Value x) { hasName = json.text(x, name); });
                return;
            }
            json.members(w, {"pointPosition"}, [&](std::size_t, Value x) { at.read(json, x); });
        });
    });
    if (json.needsSource())
        return;
    if (removed == true)
        ++target.skipped;
    if (removed != false || !hasName || !at.complete())
        return;
    // The row shows the key as it is; the record's ID is the key converted,
    // then stripped of the bytes 0x00-0x20.
    const QStringView text = poi::trimmed(name);
    TPOIData record{ansi::fromUnicode(text), poi::trimmed(ansi::fromUnicode(key)).toByteArray(),
                    poi::fromMillionths(at.lon), poi::fromMillionths(at.lat)};
    appendRowAndRecord(target.view, target.list, text.toString(), key, std::move(record));
}

// The five forms, in this order whatever their order in the text. The
// top-level object and "stores" are each walked once, for the first member
// of every name the forms start at.
template <class Json>
void readForms(Json &json, Target &target)
{
    using Value = typename Json::Value;
    std::optional<Value> top[3];
    json.members(json.top(), {"favorites", "places", "stores"}, [&](std::size_t i, Value v) { top[i] = v; });
    if (top[0]) {
        json.members(*top[0], {"favorites"}, [&](std::size_t, Value v) {
            json.elements(v, [&](Value e) { readFavourite(json, e, target); });
        });
    }
    if (top[1])
        json.elements(*top[1], [&](Value e) { readPlace(json, e, target); });
    if (!top[2])
        return;
    std::optional<Value> stores[3];
    json.members(*top[2], {"nav-favorites-root", "nav-homes-root", "nav-works-root"},
                 [&](std::size_t i, Value v) { stores[i] = v; });
    for (const std::optional<Value> &store : stores) {
        if (store)
            json.keyedMembers(*store, [&](const QString &key, Value e) { readStored(json, key, e, target); });
    }
}

} // namespace

DocumentWalkResult readDumpEntriesFromDocument(const DumpJson &parsed, LoadResult &out)
{
    Target target{out.rows, out.records, out.skippedEntries};
    dumpwalk::DocumentWalk walk(*parsed.document());
    readForms(walk, target);
    return walk.needsSource() ? DocumentWalkResult::NeedsSource : DocumentWalkResult::Read;
}

void readDumpEntriesFromSource(const DumpJson &parsed, LoadResult &out)
{
    Target target{out.rows, out.records, out.skippedEntries};
    dumpwalk::SourceWalk walk(parsed.text());
    readForms(walk, target);
}

LoadResult readDumpEntries(const DumpJson &parsed, DumpWalk walk)
{
    LoadResult entries;
    if (walk == DumpWalk::Document && parsed.document()) {
        if (readDumpEntriesFromDocument(parsed, entries) == DocumentWalkResult::Read)
            return entries;
        entries = LoadResult(); // read again from the start, so that nothing counts twice
    }
    readDumpEntriesFromSource(parsed, entries);
    return entries;
}

} // namespace quillmere
