#!/usr/bin/python3
"""Prints the "KRVT" property resource and the version resource of a built module.
Usage: /usr/bin/python3 scripts/show-properties.py build/win32/OvFilterColorThreeWay.ovx"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ovx_module  # noqa: E402


def show_number(data):
    if len(data) == 4:
        value = struct.unpack("<I", data)[0]
    elif len(data) == 2:
        value = struct.unpack("<H", data)[0]
    else:
        return data.hex(" ")
    return f"{value} (0x{value:0{2 * len(data)}X})"


def show_code(data):
    return repr(ovx_module.code_text(struct.unpack("<I", data)[0]))


def show_counted_text(data):
    return repr(ovx_module.decode_counted_text(data))


def show_zero_terminated(data):
    return repr(data.split(b"\0", 1)[0].decode("latin-1"))


# How each key's data reads; any other key is shown as a number or as bytes.
SHOW = {
    "kind": show_code,
    "name": show_counted_text,
    "catg": show_counted_text,
    "wx86": show_zero_terminated,
    "eMNA": show_counted_text,
}


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    pe = ovx_module.load_module(argv[1])
    blob = ovx_module.property_resource_bytes(pe)
    resource = ovx_module.parse_property_resource(blob)
    print(f'"{ovx_module.PROPERTY_RESOURCE_TYPE}" {ovx_module.PROPERTY_RESOURCE_ID}: {len(blob)} bytes, '
          f"version {resource.version}, class {resource.resource_class}, {resource.count} properties")
    print(" #  offset vendor key    id length  value")
    for number, prop in enumerate(resource.properties, 1):
        value = SHOW.get(prop.key, show_number)(prop.data)
        print(f"{number:2} {prop.offset:7} {prop.vendor!r} {prop.key!r} {prop.id:2} {prop.length:6}  {value}")
    if resource.trailing:
        print(f"trailing bytes after the last property: {resource.trailing.hex(' ')}")

    info = ovx_module.version_info(pe)
    fixed = info.fixed
    print()
    print("version resource:")
    print(f"  file version {ovx_module.version_text(fixed['FileVersionMS'], fixed['FileVersionLS'])}, "
          f"product version {ovx_module.version_text(fixed['ProductVersionMS'], fixed['ProductVersionLS'])}, "
          f"flags mask 0x{fixed['FileFlagsMask']:X}, flags 0x{fixed['FileFlags']:X}, "
          f"OS 0x{fixed['FileOS']:X}, type {fixed['FileType']}/{fixed['FileSubtype']}")
    for table, items in info.string_tables.items():
        print(f"  string table {table}:")
        for key, text in items.items():
            print(f"    {key}: {text!r}")
    for language, code_page in info.translations:
        print(f"  translation 0x{language:04X} 0x{code_page:04X}")


if __name__ == "__main__":
    main(sys.argv)
