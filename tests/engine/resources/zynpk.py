#!/usr/bin/env python3
"""An independent reader and writer of "zynpk" data packages, for interoperability tests.

Layout: a plain header (b"zynpk", a version byte, a 32-bit password and, from version 2,
a 32-bit resource version), then, scrambled up to the end of the file, the record table
(a count, then per record: name length, name, compressed flag, unpacked size, offset,
stored size) and the record data. Integers are little-endian. The byte at file offset P is
stored as clear ^ (P % 256) ^ key[P % 4], the key being the password's little-endian bytes.

  zynpk.py list PACKAGE                         JSON of the header and every record
  zynpk.py pack FOLDER PACKAGE PASSWORD RESVER [VERSION]
  zynpk.py verify PACKAGE FOLDER                checks the package holds exactly the folder's
                                                visible files, compressed where they may be
"""
import hashlib
import json
import os
import struct
import sys
import zlib

MAGIC = b"zynpk"
NEVER_COMPRESSED = {"png", "jpg", "jpeg", "jp2", "jpc", "j2c", "pgf", "ogg", "ogv", "pyro"}


def scramble(data, offset, password):
    key = struct.pack("<I", password)
    return bytes(b ^ ((offset + i) % 256) ^ key[(offset + i) % 4] for i, b in enumerate(data))


def can_be_compressed(name):
    dot = name.rfind(".")
    return dot < 0 or name[dot + 1:].lower() not in NEVER_COMPRESSED


def read_package(path):
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:5] != MAGIC:
        raise ValueError("not a data package")
    version = raw[5]
    password, = struct.unpack_from("<I", raw, 6)
    resource_version = struct.unpack_from("<I", raw, 10)[0] if version >= 2 else 0
    header_size = 14 if version >= 2 else 10
    clear = raw[:header_size] + scramble(raw[header_size:], header_size, password)
    count, = struct.unpack_from("<I", clear, header_size)
    pos = header_size + 4
    records = []
    for _ in range(count):
        length, = struct.unpack_from("<I", clear, pos)
        name = clear[pos + 4:pos + 4 + length].decode("utf-8")
        pos += 4 + length
        flag, unpacked, offset, stored = struct.unpack_from("<IIII", clear, pos)
        pos += 16
        data = clear[offset:offset + stored]
        if flag:
            data = zlib.decompress(data)
        if len(data) != unpacked:
            raise ValueError("record %s has %d bytes, not %d" % (name, len(data), unpacked))
        records.append({"name": name, "compressed": bool(flag), "unpacked": unpacked, "stored": stored,
                        "offset": offset, "sha256": hashlib.sha256(data).hexdigest()})
    return {"version": version, "password": password, "resource_version": resource_version,
            "size": len(raw), "records": records}


def list_files(folder):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if not name.startswith("."):
                names.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return names


def write_package(folder, path, password, resource_version, version=2):
    header = MAGIC + bytes([version]) + struct.pack("<I", password)
    if version >= 2:
        header += struct.pack("<I", resource_version)
    names = list_files(folder)
    table_size = 4 + sum(len(n.encode("utf-8")) + 20 for n in names)
    position = len(header) + table_size
    entries, blobs = [], []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        compressed = can_be_compressed(name)
        stored = zlib.compress(data) if compressed else data
        encoded = name.encode("utf-8")
        entries.append(struct.pack("<I", len(encoded)) + encoded +
                       struct.pack("<IIII", int(compressed), len(data), position, len(stored)))
        blobs.append(stored)
        position += len(stored)
    body = struct.pack("<I", len(names)) + b"".join(entries) + b"".join(blobs)
    with open(path, "wb") as f:
        f.write(header + scramble(body, len(header), password))


def verify_package(path, folder):
    package = read_package(path)
    names = [r["name"] for r in package["records"]]
    expected = list_files(folder)
    if sorted(names) != sorted(expected):
        raise ValueError("records %s, files %s" % (names, expected))
    for record in package["records"]:
        with open(os.path.join(folder, record["name"]), "rb") as f:
            data = f.read()
        if record["unpacked"] != len(data) or record["sha256"] != hashlib.sha256(data).hexdigest():
            raise ValueError("record %s differs from its file" % record["name"])
        if record["compressed"] != can_be_compressed(record["name"]):
            raise ValueError("record %s has the wrong compressed flag" % record["name"])
        if not record["compressed"] and record["stored"] != len(data):
            raise ValueError("stored record %s has a wrong stored size" % record["name"])
    print("ok %d" % len(names))


def main(argv):
    if len(argv) == 3 and argv[1] == "list":
        print(json.dumps(read_package(argv[2]), indent=1, sort_keys=True))
        return 0
    if len(argv) == 4 and argv[1] == "verify":
        verify_package(argv[2], argv[3])
        return 0
    if len(argv) in (6, 7) and argv[1] == "pack":
        write_package(argv[2], argv[3], int(argv[4]), int(argv[5]), int(argv[6]) if len(argv) == 7 else 2)
        return 0
    print(__doc__, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
