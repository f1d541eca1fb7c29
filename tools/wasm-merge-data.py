#!/usr/bin/env python3
"""Joins the data segments of a WebAssembly program back into as few as their addresses allow.

    python3 tools/wasm-merge-data.py PROGRAM.wasm

The optimizer cuts every run of zeros out of the data (the embedded pictures have many), which
leaves thousands of segments: the raw file is smaller, but each segment's header breaks the
compressor's matches, and the program then transfers a quarter of a megabyte larger with Brotli
and more with gzip. Joined segments carry their zeros again, which cost next to nothing
compressed. Memory starts zero-filled, so the program's memory is the same byte for byte.

The file is left as it is unless every segment is active in memory 0 at a constant address
(then no instruction names a segment by its number) and no name section names segments.
"""
import os
import sys

# Zeros between two segments that are put back to join them; a longer gap keeps them apart.
MAX_GAP = 64 * 1024

DATA_SECTION = 11
DATA_COUNT_SECTION = 12
I32_CONST = 0x41
END = 0x0B


def read_leb(data, at, signed=False):
    """The LEB128 number at `at`, and where the next thing starts."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            if signed and byte & 0x40:
                value -= 1 << shift
            return value, at


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def sleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if (value == 0 and not byte & 0x40) or (value == -1 and byte & 0x40):
            out.append(byte)
            return bytes(out)
        out.append(byte | 0x80)


def sections(data):
    """(id, start of header, start of content, end, name of a custom section) for every section."""
    at = 8
    while at < len(data):
        section_id = data[at]
        size, start = read_leb(data, at + 1)
        name = None
        if section_id == 0:
            length, name_at = read_leb(data, start)
            name = data[name_at:name_at + length].decode('utf-8', 'replace')
        yield section_id, at, start, start + size, name
        at = start + size


def read_segments(data, start, end):
    """[address, bytes] of every segment, or None where one is not active at a constant address."""
    count, at = read_leb(data, start)
    segments = []
    for _ in range(count):
        flags, at = read_leb(data, at)
        if flags != 0 or data[at] != I32_CONST:
            return None
        address, at = read_leb(data, at + 1, signed=True)
        if data[at] != END:
            return None
        size, at = read_leb(data, at + 1)
        segments.append([address, data[at:at + size]])
        at += size
    return segments if at == end else None


def joined(segments):
    """The segments with each one joined to the one before where it follows within MAX_GAP."""
    out = []
    for address, content in segments:
        if out:
            last = out[-1]
            gap = address - (last[0] + len(last[1]))
            if 0 <= gap <= MAX_GAP:
                last[1] += bytes(gap) + content
                continue
        out.append([address, bytearray(content)])
    return out


def section(section_id, content):
    return bytes([section_id]) + uleb(len(content)) + content


def merge(data):
    """The program with its data segments joined, or None where it must stay as it is."""
    found = list(sections(data))
    if any(name == 'name' for _, _, _, _, name in found):
        return None
    data_sections = [(start, end) for section_id, _, start, end, _ in found if section_id == DATA_SECTION]
    if len(data_sections) != 1:
        return None
    segments = read_segments(data, *data_sections[0])
    if segments is None:
        return None
    merged = joined(segments)
    out = bytearray(data[:8])
    for section_id, header, start, end, _ in found:
        if section_id == DATA_SECTION:
            content = bytearray(uleb(len(merged)))
            for address, bytes_ in merged:
                content += b'\0' + bytes([I32_CONST]) + sleb(address) + bytes([END]) + uleb(len(bytes_)) + bytes_
            out += section(DATA_SECTION, bytes(content))
        elif section_id == DATA_COUNT_SECTION:
            out += section(DATA_COUNT_SECTION, uleb(len(merged)))
        else:
            out += data[header:end]
    return bytes(out), len(segments), len(merged)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: wasm-merge-data.py PROGRAM.wasm')
    path = sys.argv[1]
    with open(path, 'rb') as file:
        data = file.read()
    if data[:4] != b'\0asm':
        sys.exit(path + ' is no WebAssembly program')
    result = merge(data)
    if result is None:
        print(path + ': data segments left as they are')
        return
    program, before, after = result
    with open(path + '.tmp', 'wb') as file:
        file.write(program)
    os.replace(path + '.tmp', path)
    print('%s: %d data segments joined into %d' % (path, before, after))


if __name__ == '__main__':
    main()
