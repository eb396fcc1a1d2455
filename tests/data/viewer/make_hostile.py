#!/usr/bin/python3
"""Makes small crafted workbooks that a damaged or hostile file may look like, and the seed
workbooks of the fuzzing corpus. Plain Python, no modules beyond the standard library:
    python3 tests/data/viewer/make_hostile.py [SEED_DIR]
writes tests/data/viewer/hostile/ (the tests read the committed files) and, given SEED_DIR,
sound .xls and .xlsx workbooks there for the fuzzers to start from.
"""
import math
import os
import shutil
import struct
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "hostile")

END_OF_CHAIN = 0xFFFFFFFE
FREE = 0xFFFFFFFF
FAT_SECTOR = 0xFFFFFFFD
SECTOR = 512


# --- compound file ---------------------------------------------------------------------------

def dir_entry(name, kind, start, size, child=FREE, right=FREE):
    encoded = name.encode("utf-16-le") + b"\0\0" if name else b""
    entry = encoded.ljust(64, b"\0")
    entry += struct.pack("<HBB", len(encoded), kind, 1)
    entry += struct.pack("<III", FREE, right, child)
    entry += b"\0" * 16 + b"\0" * 4 + b"\0" * 16
    entry += struct.pack("<IQ", start, size)
    return entry


def compound_file(streams, declared_sizes=None):
    """streams: list of (name, bytes), each padded to at least 4096 bytes so that none lives in
    the mini stream. declared_sizes may override a stream's size in the directory."""
    declared_sizes = declared_sizes or {}
    padded = [(name, data + b"\0" * max(0, 4096 - len(data))) for name, data in streams]
    dir_sectors = math.ceil((len(padded) + 1) * 128 / SECTOR)
    data_sectors = [math.ceil(len(data) / SECTOR) for _, data in padded]
    total = dir_sectors + sum(data_sectors)
    fat_sectors = 1
    while fat_sectors * 128 < total + fat_sectors:
        fat_sectors += 1
    fat = [FAT_SECTOR] * fat_sectors
    first_dir = len(fat)
    fat += [len(fat) + k + 1 for k in range(dir_sectors - 1)] + [END_OF_CHAIN]
    starts = []
    for count in data_sectors:
        starts.append(len(fat))
        fat += [len(fat) + k + 1 for k in range(count - 1)] + [END_OF_CHAIN]
    fat += [FREE] * (fat_sectors * 128 - len(fat))

    entries = dir_entry("Root Entry", 5, END_OF_CHAIN, 0, child=1 if padded else FREE)
    for k, (name, data) in enumerate(padded):
        right = k + 2 if k + 1 < len(padded) else FREE
        size = declared_sizes.get(name, len(data))
        entries += dir_entry(name, 2, starts[k], size, right=right)
    entries = entries.ljust(dir_sectors * SECTOR, b"\0")

    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, fat_sectors, first_dir, 0, 4096, END_OF_CHAIN, 0,
                          END_OF_CHAIN, 0)
    difat = list(range(fat_sectors)) + [FREE] * (109 - fat_sectors)
    header += struct.pack("<109I", *difat)
    body = struct.pack("<%dI" % len(fat), *fat) + entries
    for _, data in padded:
        body += data.ljust(math.ceil(len(data) / SECTOR) * SECTOR, b"\0")
    return header + body


# --- BIFF records ----------------------------------------------------------------------------

def rec(record_id, body):
    return struct.pack("<HH", record_id, len(body)) + body


def bof(version, kind):
    return rec(0x0809, struct.pack("<HHHHII", version, kind, 0, 1997, 0, 0x0600)
               if version == 0x0600 else struct.pack("<HHHH", version, kind, 0, 1993))


EOF_REC = rec(0x000A, b"")


def number(row, col, value):
    return rec(0x0203, struct.pack("<HHHd", row, col, 0, value))


def rk(row, col, raw):
    return rec(0x027E, struct.pack("<HHHI", row, col, 0, raw))


def mulrk(row, first_col, raws):
    body = struct.pack("<HH", row, first_col)
    for raw in raws:
        body += struct.pack("<HI", 0, raw)
    return rec(0x00BD, body + struct.pack("<H", first_col + len(raws) - 1))


def label8(row, col, text, declared=None):
    """BIFF8 LABEL with an 8-bit string; declared may claim another length."""
    data = text.encode("latin-1")
    count = len(data) if declared is None else declared
    return rec(0x0204, struct.pack("<HHHHB", row, col, 0, count, 0) + data)


def label5(row, col, data, declared=None):
    """BIFF5 LABEL: a 16-bit count and bytes of the workbook's code page."""
    count = len(data) if declared is None else declared
    return rec(0x0204, struct.pack("<HHHH", row, col, 0, count) + data)


def formula_text5(row, col, data):
    """A BIFF5 formula whose last value is text, given in the STRING record after it."""
    result = struct.pack("<BBBBBBH", 0, 0, 0, 0, 0, 0, 0xFFFF)
    formula = rec(0x0006, struct.pack("<HHH", row, col, 0) + result + b"\0" * 6 +
                  struct.pack("<H", 0))
    return formula + rec(0x0207, struct.pack("<H", len(data)) + data)


def workbook_stream(version, sheets, globals_extra=b""):
    """sheets: list of (name, cell record bytes); the BOUNDSHEET offsets are worked out here."""
    def boundsheet(offset, name):
        if version == 0x0600:
            return rec(0x0085, struct.pack("<IBBBB", offset, 0, 0, len(name), 0) + name.encode())
        return rec(0x0085, struct.pack("<IBBB", offset, 0, 0, len(name)) + name.encode())

    head = bof(version, 0x0005) + globals_extra
    size = len(head) + sum(len(boundsheet(0, name)) for name, _ in sheets) + len(EOF_REC)
    offsets = []
    bodies = b""
    for name, cells in sheets:
        offsets.append(size + len(bodies))
        bodies += bof(version, 0x0010) + cells + EOF_REC
    stream = head
    for (name, _), offset in zip(sheets, offsets):
        stream += boundsheet(offset, name)
    return stream + EOF_REC + bodies


def xls(sheets, version=0x0600, declared_size=None, globals_extra=b""):
    name = "Workbook" if version == 0x0600 else "Book"
    stream = workbook_stream(version, sheets, globals_extra)
    sizes = {name: declared_size} if declared_size is not None else None
    return compound_file([(name, stream)], sizes)


# --- xlsx --------------------------------------------------------------------------------------

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/></Types>')
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"


def xlsx(sheet_xml, target="worksheets/sheet1.xml", shared=None, part="xl/worksheets/sheet1.xml"):
    """One sheet with the given sheetData content, reached through target."""
    workbook = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>' % MAIN)
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">'
            '<Relationship Id="rId1" Type="worksheet" Target="%s"/></Relationships>'
            % (RELS, target))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s'
             '</sheetData></worksheet>' % (MAIN, sheet_xml))
    parts = [("[Content_Types].xml", CONTENT_TYPES), ("xl/workbook.xml", workbook),
             ("xl/_rels/workbook.xml.rels", rels), (part, sheet)]
    if shared is not None:
        parts.append(("xl/sharedStrings.xml",
                      '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>'
                      % (MAIN, shared)))
    return parts


def save_xlsx(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def hostile():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    good = [("One", number(0, 0, 2.5) + label8(1, 0, "text"))]

    # A compound file whose last sector is cut short: the stream's end lies past the file.
    data = xls(good)
    save("cut_last_sector.xls", data[:-100])
    # A 5 KB file declaring a stream of nearly 4 GB.
    save("huge_stream.xls", xls(good, declared_size=0xFFFFFF00))
    # Cells beyond column IV, alone and at the end of a MULRK.
    save("high_column.xls", xls([("One", number(0, 0, 1.0) + number(0, 300, 2.0))]))
    save("high_mulrk.xls", xls([("One", mulrk(0, 250, [2 | (k << 2) for k in range(10)]))]))
    # Numbers that are none: NaN in a NUMBER, infinity in an RK.
    save("nan_number.xls", xls([("One", number(0, 0, float("nan")))]))
    save("inf_rk.xls", xls([("One", rk(0, 0, 0x7FF00000))]))
    # A LABEL whose count claims more characters than the record holds.
    save("lying_label.xls", xls([("One", label8(0, 0, "short", declared=500))]))
    # Excel 5: a "Book" stream of BIFF5 records with Windows-1252 text.
    biff5 = (label5(0, 0, "Z\xfcrich \x80".encode("latin-1")) + number(1, 0, 2.5) +
             rk(2, 0, 7 << 2 | 2) + formula_text5(3, 0, b"calculated"))
    save("biff5.xls", xls([("One", biff5), ("Two", b"")], version=0x0500,
                          globals_extra=rec(0x0042, struct.pack("<H", 1252))))
    save("biff5_lying_label.xls",
         xls([("One", label5(0, 0, b"abc", declared=4000))], version=0x0500))

    # Relationship targets: one that climbs out of the package (and once looped forever), one
    # that climbs out of xl/ and back in.
    cell = '<row r="1"><c r="A1"><v>1</v></c></row>'
    save_xlsx(os.path.join(OUT, "target_outside.xlsx"),
              xlsx(cell, target="..//../worksheets/sheet1.xml"))
    save_xlsx(os.path.join(OUT, "target_relative.xlsx"),
              xlsx(cell, target="./../xl//worksheets/./sheet1.xml"))
    # A string nested 200,000 runs deep.
    depth = 200000
    shared = "<si>" + "<r>" * depth + "<t>deep</t>" + "</r>" * depth + "</si>"
    save_xlsx(os.path.join(OUT, "deep_runs.xlsx"),
              xlsx('<row r="1"><c r="A1" t="s"><v>0</v></c></row>', shared=shared))
    # Rows at and past the ends of the 32-bit and the format's range.
    for name, rows in [("row_huge.xlsx", '<row r="4294967297"><c><v>1</v></c></row>'),
                       ("row_negative.xlsx", '<row r="-2147483648"><c><v>1</v></c></row>'),
                       ("row_after_last.xlsx",
                        '<row r="1048576"><c><v>1</v></c></row><row><c><v>2</v></c></row>')]:
        save_xlsx(os.path.join(OUT, name), xlsx(rows))
    # 65,537 cells without references: the last once wrapped onto column A.
    save_xlsx(os.path.join(OUT, "column_wrap.xlsx"),
              xlsx('<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c>' +
                   "<c><v>1</v></c>" * 65536 + "</row>"))
    # More cells than a sheet may hold, in a few kilobytes.
    row = "<c><v>1</v></c>" * 16384
    save_xlsx(os.path.join(OUT, "many_cells.xlsx"),
              xlsx("".join('<row r="%d">%s</row>' % (k + 1, row) for k in range(31))))
    # A sheet whose compressed data is damaged (the reader once kept the part open: a leak).
    path = os.path.join(OUT, "damaged_deflate.xlsx")
    save_xlsx(path, xlsx("".join('<row r="%d"><c><v>%d</v></c></row>' % (k + 1, k)
                                 for k in range(400))))
    with zipfile.ZipFile(path) as z:
        info = z.getinfo("xl/worksheets/sheet1.xml")
    with open(path, "r+b") as f:
        f.seek(info.header_offset + 26)
        name_length, extra_length = struct.unpack("<HH", f.read(4))
        f.seek(info.header_offset + 30 + name_length + extra_length + info.compress_size // 2)
        f.write(b"\xff" * 8)
    # Dates that do not exist and numbers that are none.
    for name, value in [("date_feb30.xlsx", '<c r="A1" t="d"><v>2008-02-30</v></c>'),
                        ("date_2561.xlsx", '<c r="A1" t="d"><v>2008-01-01T25:61:00</v></c>'),
                        ("number_nan.xlsx", '<c r="A1"><v>nan</v></c>'),
                        ("number_inf.xlsx", '<c r="A1"><v>-inf</v></c>')]:
        save_xlsx(os.path.join(OUT, name), xlsx('<row r="1">%s</row>' % value))


def seeds(folder):
    """Sound workbooks of every kind of cell, for the fuzzers to mutate."""
    os.makedirs(folder, exist_ok=True)
    cells = (number(0, 0, 2.5) + label8(1, 0, "text") + rk(2, 0, 7 << 2 | 2) +
             mulrk(3, 0, [2 | (k << 2) for k in range(4)]) +
             rec(0x0205, struct.pack("<HHHBB", 4, 0, 0, 1, 0)))
    with open(os.path.join(folder, "biff8.xls"), "wb") as f:
        f.write(xls([("One", cells), ("Two", number(5, 5, 1.0))]))
    with open(os.path.join(folder, "biff5.xls"), "wb") as f:
        f.write(xls([("One", label5(0, 0, b"abc") + formula_text5(1, 0, b"x"))],
                    version=0x0500))
    sheet = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1.5</v></c>'
             '<c r="C1" t="d"><v>2008-01-01T18:00:00</v></c></row>'
             '<row><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>'
             '<c t="b"><v>1</v></c></row>')
    save_xlsx(os.path.join(folder, "sheet.xlsx"),
              xlsx(sheet, shared="<si><t>shared</t></si>"))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        seeds(sys.argv[1])
    else:
        hostile()
