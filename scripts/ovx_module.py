"""Reader of the built module: its PE headers, exports, imports, resources, the "KRVT"
property resource and the version resource. Shared by scripts/show-properties.py and the
module test, so both see the file the same way."""

import struct
from dataclasses import dataclass

import pefile

RT_VERSION = 16
PROPERTY_RESOURCE_TYPE = "KRVT"
PROPERTY_RESOURCE_ID = 16000

# version (signed 16-bit), class, property count
PROPERTY_RESOURCE_HEADER = struct.Struct("<hII")
# vendor, key, id, length
PROPERTY_HEADER = struct.Struct("<IIII")


def code_text(value):
    """A four-character code held as a number whose most significant byte is the first character."""
    return value.to_bytes(4, "big").decode("latin-1")


def padded_to_4(size):
    return (size + 3) // 4 * 4


@dataclass(frozen=True)
class Property:
    offset: int  # of the property's header, from the start of the first property
    vendor: str
    key: str
    id: int
    length: int
    data: bytes  # the `length` bytes that the length field counts
    filler: bytes  # the bytes after the data up to the next multiple of 4

    @property
    def data_offset(self):
        return self.offset + PROPERTY_HEADER.size


@dataclass(frozen=True)
class PropertyResource:
    version: int
    resource_class: int
    count: int
    properties: list
    trailing: bytes  # whatever follows the last counted property


def parse_property_resource(blob):
    """Parses the header and as many properties as it counts. The next property starts after
    the data padded to 4 bytes, not after `length` bytes: a 2-byte property still occupies 4."""
    if len(blob) < PROPERTY_RESOURCE_HEADER.size:
        raise ValueError(f"property resource of {len(blob)} bytes has no complete header")
    version, resource_class, count = PROPERTY_RESOURCE_HEADER.unpack_from(blob)
    first = PROPERTY_RESOURCE_HEADER.size
    position = first
    properties = []
    for number in range(1, count + 1):
        if position + PROPERTY_HEADER.size > len(blob):
            raise ValueError(f"property {number} of {count}: header cut off at byte {position}")
        vendor, key, property_id, length = PROPERTY_HEADER.unpack_from(blob, position)
        data_start = position + PROPERTY_HEADER.size
        data_end = data_start + length
        next_position = data_start + padded_to_4(length)
        if next_position > len(blob):
            raise ValueError(
                f"property {number} of {count} ({code_text(key)!r}): {length} data bytes "
                f"at byte {data_start} run past the end ({len(blob)} bytes)")
        properties.append(Property(
            offset=position - first,
            vendor=code_text(vendor),
            key=code_text(key),
            id=property_id,
            length=length,
            data=blob[data_start:data_end],
            filler=blob[data_end:next_position]))
        position = next_position
    return PropertyResource(version, resource_class, count, properties, blob[position:])


def decode_counted_text(data):
    """A text stored as a count byte, the characters, a zero byte and zero padding."""
    count = data[0]
    text = data[1:1 + count]
    rest = data[1 + count:]
    if len(text) != count or not rest or any(rest):
        raise ValueError(f"not a counted, zero-terminated text: {data!r}")
    return text.decode("latin-1")


def load_module(path):
    return pefile.PE(path)


def resources(pe):
    """Every resource as (type, id, language, data); named types and ids are strings."""
    def label(entry):
        return str(entry.name) if entry.name is not None else entry.id

    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for id_entry in type_entry.directory.entries:
            for language_entry in id_entry.directory.entries:
                location = language_entry.data.struct
                data = pe.get_data(location.OffsetToData, location.Size)
                found.append((label(type_entry), label(id_entry), language_entry.id, data))
    return found


def property_resource_bytes(pe):
    """The data of the one "KRVT" resource with id 16000 (any language)."""
    matches = [data for (rtype, rid, _, data) in resources(pe)
               if rtype == PROPERTY_RESOURCE_TYPE and rid == PROPERTY_RESOURCE_ID]
    if len(matches) != 1:
        raise ValueError(f"expected one {PROPERTY_RESOURCE_TYPE} resource {PROPERTY_RESOURCE_ID}, "
                         f"found {len(matches)}")
    return matches[0]


@dataclass(frozen=True)
class VersionInfo:
    fixed: dict  # the VS_FIXEDFILEINFO fields by name
    string_tables: dict  # table name ("040904b0") -> {item: text}
    translations: list  # (language, code page) pairs


def version_info(pe):
    if not getattr(pe, "VS_FIXEDFILEINFO", None):
        raise ValueError("the module has no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0].dump_dict()
    fixed = {name: field["Value"] for name, field in fixed.items() if isinstance(field, dict)}
    string_tables = {}
    translations = []
    for block in pe.FileInfo[0] if pe.FileInfo else []:
        for table in getattr(block, "StringTable", []):
            string_tables[table.LangID.decode("ascii")] = {
                key.decode("utf-8"): value.decode("utf-8") for key, value in table.entries.items()}
        for var in getattr(block, "Var", []):
            words = [int(word, 16) for word in var.entry.get(b"Translation", "").split()]
            translations.extend(zip(words[0::2], words[1::2]))
    return VersionInfo(fixed, string_tables, translations)


def version_text(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
