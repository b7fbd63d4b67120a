#!/usr/bin/env python3
"""Doxygen input filter for the toolkit's public headers.

The headers carry their contracts in plain // comments, written for readers of
the code; this filter shows them to Doxygen without changing the sources:
  - the opening comment block (before #pragma once) becomes the file's
    description, and the file and what it declares join the group of its
    folder (one page per subsystem, see docs/groups.dox); it also describes the file's record when
    that has no comment of its own (one header per record);
  - a block of // lines directly above a declaration becomes its description;
    when it stands above several declarations with no blank line between them
    (a narrow routine and its wide twin, overloads), it describes each of them;
  - a // comment after code on the same line describes that member (///<).
"""
import re
import sys

path = sys.argv[1]
folder = path.replace("\\", "/").split("/")[-2]
lines = open(path, encoding="utf-8").read().split("\n")


def is_comment(line):
    return line.lstrip().startswith("//")


def trailing(line):
    m = re.match(r"^(.*?[;{,)])(\s*)//(.*)$", line)
    if m and '"' not in m.group(1):
        return m.group(1) + m.group(2) + "///<" + m.group(3)
    return line


out = []
i = 0
file_block = []
while i < len(lines) and is_comment(lines[i]):
    file_block.append(lines[i].lstrip()[2:].strip())
    i += 1
if file_block:
    out += ["/// @file", "/// @ingroup " + folder] + ["/// " + t for t in file_block]
# Everything the header declares joins its folder's group too, so each subsystem's
# page lists its records and functions, not only its files.
out += ["/// @addtogroup " + folder, "/// @{"]

depth = 0  # brace depth outside namespaces, to tell the file's own declarations from members
while i < len(lines):
    line = lines[i]
    if is_comment(line):
        block = []
        while i < len(lines) and is_comment(lines[i]):
            block.append(lines[i])
            i += 1
        # The declarations the block stands above: lines up to a blank line or
        # the next comment; several statements ending in ';' form a group.
        j = i
        statements = 0
        while j < len(lines) and lines[j].strip() and not is_comment(lines[j]):
            if "}" in lines[j] and "{" not in lines[j]:
                break  # the end of the enclosing record
            if lines[j].rstrip().endswith(";") or "{" in lines[j]:
                statements += 1
            if "{" in lines[j] and "}" not in lines[j]:
                break
            j += 1
        indent = block[0][: len(block[0]) - len(block[0].lstrip())]
        out += [indent + "///" + b.lstrip()[2:] for b in block]
        if statements >= 2 and j > i and all("{" not in lines[k] or "}" in lines[k] for k in range(i, j)):
            out.append(indent + "///@{")
            out += [trailing(lines[k]) for k in range(i, j)]
            out.append(indent + "///@}")
            i = j
        continue
    if depth == 0 and file_block and re.match(r"^(struct|class)\s+\w+", line) and not (out and out[-1].lstrip().startswith("///")):
        out += ["/// " + t for t in file_block]
    # A namespace's braces do not nest the declarations inside it: those are
    # still the file's own.
    if not re.match(r"^(namespace\s+[\w:]*\s*\{|\}\s*//\s*namespace)", line):
        depth += line.count("{") - line.count("}")
    out.append(trailing(line))
    i += 1
out.append("/// @}")
sys.stdout.write("\n".join(out))
