#!/usr/bin/python3
"""Checks the built module as Windows and the host see it before running any of its code:
the PE file and its single export, its imports, the "KRVT" property resource byte for byte,
and the version resource.
Usage: /usr/bin/python3 tests/module/check_module.py build/win32/OvFilterColorThreeWay.ovx"""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import ovx_module  # noqa: E402

MODULE_PATH = None  # set from the command line


def code(text):
    """A four-character code as stored: a little-endian number whose high byte is the first character."""
    return text.encode("latin-1")[::-1]


def u32(value):
    return struct.pack("<I", value)


def u16(value):
    return struct.pack("<H", value)


def counted_text(text):
    """Count byte, characters, zero byte, zero padding to 4 bytes; all of it is the property's data."""
    data = bytes([len(text)]) + text.encode("latin-1") + b"\0"
    return data + b"\0" * (-len(data) % 4)


VENDOR = "7TKW"

# key, length field, data (the length bytes, without filler)
EXPECTED_PROPERTIES = [
    ("kind", 4, code("eFKT")),
    ("name", 68, counted_text("$$$/Korvane/OvFilters/ColorThreeWay/Name=Three-Way Color Corrector")),
    ("catg", 76, counted_text("$$$/Korvane/FiltersAndEffects/Category/ColorCorrection=Color Correction")),
    ("wx86", 8, b"main\0\0\0\0"),
    ("ePVR", 4, u32(2)),
    ("eSVR", 4, u32(13)),
    ("eVER", 4, u32(0x00088002)),
    ("eINF", 2, u16(0)),
    ("eGLO", 4, u32(0x00008040)),
    ("eMNA", 32, counted_text("TAVO Three-Way Color Corrector")),
    ("ovFL", 4, u32(8)),
]

# Windows' own libraries; a mingw runtime DLL (libgcc, libstdc++, libwinpthread) would be
# missing on the user's machine and the host would not load the module.
ALLOWED_IMPORTS = {"kernel32.dll", "user32.dll", "advapi32.dll", "gdi32.dll", "msvcrt.dll"}

IMAGE_FILE_MACHINE_I386 = 0x014C
IMAGE_FILE_DLL = 0x2000
PE32_MAGIC = 0x010B

LANGUAGE_NEUTRAL = 0x0000
LANGUAGE_EN_US = 0x0409


def expected_layout():
    """(offset of each property from the start of the first, the whole resource) from the table."""
    offsets = []
    blob = struct.pack("<hII", 1, 0, len(EXPECTED_PROPERTIES))
    first = len(blob)
    for key, length, data in EXPECTED_PROPERTIES:
        offsets.append(len(blob) - first)
        blob += code(VENDOR) + code(key) + u32(0) + u32(length) + data + b"\0" * (-len(data) % 4)
    return offsets, blob


class ModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = ovx_module.load_module(MODULE_PATH)


class ModuleFileTest(ModuleTest):
    def test_is_a_32_bit_x86_dll(self):
        cases = [
            ("machine", self.pe.FILE_HEADER.Machine, IMAGE_FILE_MACHINE_I386),
            ("optional header magic (PE32)", self.pe.OPTIONAL_HEADER.Magic, PE32_MAGIC),
            ("DLL flag", self.pe.FILE_HEADER.Characteristics & IMAGE_FILE_DLL, IMAGE_FILE_DLL),
        ]
        for name, actual, expected in cases:
            with self.subTest(name):
                self.assertEqual(actual, expected, f"{name}: 0x{actual:X}, expected 0x{expected:X}")

    def test_exports_only_main_by_name_with_ordinal_1(self):
        exports = self.pe.DIRECTORY_ENTRY_EXPORT
        self.assertEqual(exports.name, b"OvFilterColorThreeWay.ovx", "export directory name")
        symbols = [(symbol.name, symbol.ordinal) for symbol in exports.symbols]
        self.assertEqual(symbols, [(b"main", 1)], "exports (name, ordinal)")

    def test_imports_only_windows_libraries(self):
        dlls = [entry.dll.decode("ascii") for entry in getattr(self.pe, "DIRECTORY_ENTRY_IMPORT", [])]
        self.assertIn("kernel32.dll", [dll.lower() for dll in dlls], "imports")
        for dll in dlls:
            with self.subTest(dll):
                self.assertIn(dll.lower(), ALLOWED_IMPORTS, f"imports from {dll}, not a Windows library")


class PropertyResourceTest(ModuleTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.blob = ovx_module.property_resource_bytes(cls.pe)

    @property
    def resource(self):
        # Parsed per test: a resource that the reader cannot step through still gets the
        # byte comparison, which names the property where it goes wrong.
        return ovx_module.parse_property_resource(self.blob)

    def test_is_one_language_neutral_resource_of_the_named_type(self):
        placements = [(rtype, rid, language) for (rtype, rid, language, _) in ovx_module.resources(self.pe)
                      if rtype == "KRVT"]
        self.assertEqual(placements, [("KRVT", 16000, LANGUAGE_NEUTRAL)], "(type, id, language)")

    def test_header(self):
        cases = [
            ("version", self.resource.version, 1),
            ("class", self.resource.resource_class, 0),
            ("property count", self.resource.count, 11),
        ]
        for name, actual, expected in cases:
            with self.subTest(name):
                self.assertEqual(actual, expected, f"header {name}")

    def test_exactly_eleven_properties_and_nothing_after_them(self):
        self.assertEqual([p.key for p in self.resource.properties], [key for key, _, _ in EXPECTED_PROPERTIES])
        self.assertEqual(self.resource.trailing, b"", "bytes after the last property")

    def test_every_property(self):
        offsets, _ = expected_layout()
        for number, (prop, (key, length, data), offset) in enumerate(
                zip(self.resource.properties, EXPECTED_PROPERTIES, offsets), 1):
            with self.subTest(f"{number} {key}"):
                where = f"property {number} {key!r}"
                self.assertEqual(prop.key, key, f"{where}: key")
                self.assertEqual(prop.vendor, VENDOR, f"{where}: vendor")
                self.assertEqual(prop.id, 0, f"{where}: id")
                self.assertEqual(prop.length, length, f"{where}: length")
                self.assertEqual(prop.data, data, f"{where}: data")
                self.assertEqual(prop.filler, b"\0" * (-length % 4), f"{where}: filler after the data")
                self.assertEqual(prop.offset, offset, f"{where}: offset from the first property")
                self.assertEqual(prop.data_offset % 4, 0, f"{where}: data offset {prop.data_offset}")

    def test_eINF_counts_2_bytes_but_occupies_4(self):
        keys = [p.key for p in self.resource.properties]
        index = keys.index("eINF")
        info, following = self.resource.properties[index], self.resource.properties[index + 1]
        self.assertEqual(info.length, 2, "eINF length")
        self.assertEqual(info.filler, b"\0\0", "eINF filler")
        self.assertEqual(following.offset, info.offset + 16 + 4, f"{following.key!r} after eINF")

    def test_bytes_are_exactly_the_table(self):
        offsets, expected = expected_layout()
        if self.blob == expected:
            return
        first_difference = next(
            (i for i, (a, b) in enumerate(zip(self.blob, expected)) if a != b), min(len(self.blob), len(expected)))
        header_size = len(expected) - sum(16 + len(data) + -len(data) % 4 for _, _, data in EXPECTED_PROPERTIES)
        where = "the header"
        for (key, _, _), offset in zip(EXPECTED_PROPERTIES, offsets):
            if first_difference >= header_size + offset:
                where = f"property {key!r}"
        if first_difference >= len(expected):
            where = "the bytes after the last property"
        self.fail(f"resource ({len(self.blob)} bytes, expected {len(expected)}) differs first at byte "
                  f"{first_difference}, in {where}: {self.blob[first_difference:first_difference + 8].hex(' ')} "
                  f"instead of {expected[first_difference:first_difference + 8].hex(' ')}")


class VersionResourceTest(ModuleTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.info = ovx_module.version_info(cls.pe)

    def test_is_one_english_us_resource_with_id_1(self):
        placements = [(rtype, rid, language) for (rtype, rid, language, _) in ovx_module.resources(self.pe)
                      if rtype == ovx_module.RT_VERSION]
        self.assertEqual(placements, [(ovx_module.RT_VERSION, 1, LANGUAGE_EN_US)], "(type, id, language)")

    def test_fixed_part(self):
        fixed = self.info.fixed
        cases = [
            ("file version", ovx_module.version_text(fixed["FileVersionMS"], fixed["FileVersionLS"]), "8.0.0.0"),
            ("product version",
             ovx_module.version_text(fixed["ProductVersionMS"], fixed["ProductVersionLS"]), "8.0.0.0"),
            ("file flags mask", fixed["FileFlagsMask"], 0x17),
            ("file flags", fixed["FileFlags"], 0),
            ("operating system", fixed["FileOS"], 0x4),
            ("file type", fixed["FileType"], 0),
            ("file subtype", fixed["FileSubtype"], 0),
        ]
        for name, actual, expected in cases:
            with self.subTest(name):
                self.assertEqual(actual, expected, name)

    def test_string_table(self):
        self.assertEqual(list(self.info.string_tables), ["040904b0"], "string tables")
        items = self.info.string_tables["040904b0"]
        exact = [
            ("FileVersion", "8.0.0.0"),
            ("ProductVersion", "8.0.0"),
            ("InternalName", "OvFilterColorThreeWay"),
            ("OriginalFilename", "OvFilterColorThreeWay.ovx"),
            ("Build Number", "0"),
        ]
        for item, expected in exact:
            with self.subTest(item):
                self.assertEqual(items.get(item), expected, f"{item!r}")
        # The free texts need only name the maker or the product.
        naming = [
            ("CompanyName", "Korvane"),
            ("FileDescription", "Three-Way Color Corrector"),
            ("ProductName", "Three-Way Color Corrector"),
            ("LegalCopyright", "Korvane"),
        ]
        for item, named in naming:
            with self.subTest(item):
                self.assertIn(item, items, f"{item!r} missing")
                self.assertIn(named, items[item], f"{item!r} does not name {named!r}")

    def test_translation(self):
        self.assertEqual(self.info.translations, [(0x0409, 0x04B0)], "translation (language, code page)")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    MODULE_PATH = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
