// The map's texts in German and French. German quotes „so“, French
// « ainsi » with non-breaking spaces, which French also puts before a colon
// and between a number and its unit.
#include "lang/MapTexts.h"

namespace quillmere {

namespace {

constexpr OwnText kMapTexts[] = {
    // Its place in the main window.
    {"quillmere::MapIntegration", "&View",
     u"&Ansicht",
     u"&Affichage"},
    {"quillmere::MapIntegration", "&Map",
     u"&Karte",
     u"&Carte"},
    {"quillmere::MapIntegration", "Show on map",
     u"Auf der Karte zeigen",
     u"Afficher sur la carte"},
    {"quillmere::MapIntegration", "The list's filter hides this row.",
     u"Der Filter der Liste blendet diese Zeile aus.",
     u"Le filtre de la liste masque cette ligne."},

    // The legend.
    {"quillmere::MapView", "Favourites (backup)",
     u"Favoriten (Sicherung)",
     u"Favoris (sauvegarde)"},
    {"quillmere::MapView", "POI file",
     u"POI-Datei",
     u"Fichier POI"},
    {"quillmere::MapView", "Larger, with a dark rim: checked",
     u"Größer, mit dunklem Rand: abgehakt",
     u"Plus grand, cerclé de foncé\u00A0: coché"},

    // The compass letters of the grid's labels (German: O for east,
    // French: O for west).
    {"quillmere::MapView", "N",
     u"N",
     u"N"},
    {"quillmere::MapView", "S",
     u"S",
     u"S"},
    {"quillmere::MapView", "E",
     u"O",
     u"E"},
    {"quillmere::MapView", "W",
     u"W",
     u"O"},

    // The map window.
    {"quillmere::MapWindow", "Map",
     u"Karte",
     u"Carte"},
    {"quillmere::MapWindow", "Fit all",
     u"Alles zeigen",
     u"Tout afficher"},
    {"quillmere::MapWindow", "Show all points (Home)",
     u"Alle Punkte zeigen (Pos1)",
     u"Afficher tous les points (Origine)"},
    {"quillmere::MapWindow", "Fit checked",
     u"Abgehakte zeigen",
     u"Afficher les cochés"},
    {"quillmere::MapWindow", "Show the checked points",
     u"Die abgehakten Punkte zeigen",
     u"Afficher les points cochés"},
    {"quillmere::MapWindow", "Shift+drag checks on:",
     u"Umschalt+Ziehen hakt ab in:",
     u"Maj+glisser coche dans\u00A0:"},
    {"quillmere::MapWindow", "Favourites",
     u"Favoriten",
     u"Favoris"},
    {"quillmere::MapWindow", "POI file",
     u"POI-Datei",
     u"Fichier POI"},
    {"quillmere::MapWindow", "Find places closer than N m...",
     u"Orte näher als N m …",
     u"Lieux à moins de N\u00A0m…"},
    {"quillmere::MapWindow", "Places with another within %1 m: %2",
     u"Orte mit einem anderen im Umkreis von %1 m: %2",
     u"Lieux ayant un autre lieu à %1\u00A0m ou moins\u00A0: %2"},

    // The tool bar's switches are short in German and French, so that the
    // bar shows them all at the window's first size.
    {"quillmere::MapWindow", "Show OpenStreetMap tiles",
     u"OpenStreetMap-Kacheln",
     u"Tuiles OpenStreetMap"},
    {"quillmere::MapWindow", "Load map tiles from the Internet (OpenStreetMap); off, the map needs no network",
     u"Kartenkacheln aus dem Internet laden (OpenStreetMap); ausgeschaltet braucht die Karte kein Netz",
     u"Charger les tuiles de carte depuis Internet (OpenStreetMap)\u00A0; désactivée, la carte n'a pas besoin du réseau"},
    {"quillmere::MapWindow", "Some map tiles could not be loaded (%1); the offline map shows there.",
     u"Einige Kartenkacheln konnten nicht geladen werden (%1); dort zeigt sich die Offline-Karte.",
     u"Certaines tuiles n'ont pas pu être chargées (%1)\u00A0; la carte hors ligne s'affiche à leur place."},
    {"quillmere::TileLoader", "HTTP status %1",
     u"HTTP-Status %1",
     u"statut HTTP %1"},

    // The nearby search.
    {"quillmere::NearbyDialog", "Find places closer than N m",
     u"Orte näher als N m finden",
     u"Trouver les lieux à moins de N\u00A0m"},
    {"quillmere::NearbyDialog", "&Distance:",
     u"&Abstand:",
     u"&Distance\u00A0:"},
    {"quillmere::NearbyDialog", " m",
     u" m",
     u"\u00A0m"},
    {"quillmere::NearbyDialog",
     "Checks exactly the places of the chosen side that have another place within this distance.",
     u"Hakt auf der gewählten Seite genau die Orte ab, die einen anderen Ort in diesem Abstand haben.",
     u"Coche exactement les lieux du côté choisi qui ont un autre lieu à cette distance ou moins."},
};

} // namespace

std::span<const OwnText> MapTexts()
{
    return kMapTexts;
}

} // namespace quillmere
