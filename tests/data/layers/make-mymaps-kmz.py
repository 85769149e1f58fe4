#!/usr/bin/env python3
"""Writes mymaps.kmz: a map shaped like a Google My Maps export with two
layers, each with its own icon picture (doc.kml plus images/icon-N.png).

Run it from anywhere; it writes next to itself. The archive's entries carry
a fixed date, so the file is the same on every run."""

import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(size, rgb):
    """A size x size picture of one colour with a white frame, as PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b""
    for y in range(size):
        rows += b"\x00"
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            rows += bytes((255, 255, 255, 255)) if edge else bytes(rgb) + b"\xff"
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def style(icon, colour, number):
    out = ""
    for state, scale in (("normal", 0), ("highlight", 1)):
        out += f"""    <Style id="icon-{icon}-{colour}-{state}">
      <IconStyle>
        <color>ff{colour[4:6]}{colour[2:4]}{colour[0:2]}</color>
        <scale>1</scale>
        <Icon>
          <href>images/icon-{number}.png</href>
        </Icon>
      </IconStyle>
      <LabelStyle>
        <scale>{scale}</scale>
      </LabelStyle>
    </Style>
"""
    out += f"""    <StyleMap id="icon-{icon}-{colour}">
      <Pair>
        <key>normal</key>
        <styleUrl>#icon-{icon}-{colour}-normal</styleUrl>
      </Pair>
      <Pair>
        <key>highlight</key>
        <styleUrl>#icon-{icon}-{colour}-highlight</styleUrl>
      </Pair>
    </StyleMap>
"""
    return out


def placemark(name, style_id, lon, lat):
    return f"""      <Placemark>
        <name>{name}</name>
        <styleUrl>#{style_id}</styleUrl>
        <Point>
          <coordinates>
            {lon},{lat},0
          </coordinates>
        </Point>
      </Placemark>
"""


DOC = f"""<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2">
  <Document>
    <name>Norway trip</name>
    <description/>
{style("1899", "0288D1", 1)}{style("1534", "F9A825", 2)}    <Folder>
      <name>Viewpoints</name>
{placemark("Trollstigen", "icon-1899-0288D1", 7.6617, 62.4567)}{placemark("Dalsnibba", "icon-1899-0288D1", 7.2731, 62.0496)}{placemark("Ørnesvingen", "icon-1534-F9A825", 7.1439, 62.1069)}    </Folder>
    <Folder>
      <name>Cafés</name>
{placemark("Geiranger Bakeri", "icon-1534-F9A825", 7.2061, 62.1008)}{placemark("Brasserie Posten", "icon-1534-F9A825", 7.2044, 62.1012)}    </Folder>
  </Document>
</kml>
"""


def main():
    entries = [
        ("doc.kml", DOC.encode("utf-8")),
        ("images/icon-1.png", png(16, (2, 136, 209))),
        ("images/icon-2.png", png(16, (249, 168, 37))),
    ]
    with zipfile.ZipFile(os.path.join(HERE, "mymaps.kmz"), "w", zipfile.ZIP_DEFLATED) as kmz:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 5, 1, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            kmz.writestr(info, data)


if __name__ == "__main__":
    main()
