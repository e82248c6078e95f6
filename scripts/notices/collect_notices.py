#!/usr/bin/env python3
"""Copies the licence texts of a shipped library out of its source tree into a notices folder.

    collect_notices.py OUT NAME VERSION LICENCE SOURCE_DIR FILE...
        OUT/NAME/ gets each FILE (relative to SOURCE_DIR); OUT/components.tsv a line for it.
    collect_notices.py OUT --qt-attributions PARENT SOURCE_DIR...
        for the qt_attribution.json of each SOURCE_DIR (code bundled inside a Qt library):
        its licence files into OUT/PARENT-<id>/ and a line into OUT/components.tsv.

A missing file stops with an error: a notice is never silently left out.
"""
import json
import shutil
import sys
from pathlib import Path


def fail(message):
    sys.exit(f"collect_notices: {message}")


def copy_texts(out, name, source, files):
    folder = out / name
    folder.mkdir(parents=True, exist_ok=True)
    for file in files:
        path = source / file
        if not path.is_file():
            fail(f"{path} is missing")
        shutil.copyfile(path, folder / Path(file).name)


def add_line(out, *fields):
    with open(out / "components.tsv", "a", encoding="utf-8") as table:
        table.write("\t".join(" ".join(str(f).split()) for f in fields) + "\n")


def qt_attributions(out, parent, sources):
    for source in map(Path, sources):
        document = source / "qt_attribution.json"
        if not document.is_file():
            fail(f"{document} is missing")
        # Some carry raw line breaks inside their copyright strings.
        entries = json.loads(document.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            # Public-domain code names no licence file.
            files = entry.get("LicenseFiles") or (
                [entry["LicenseFile"]] if entry.get("LicenseFile") else [])
            if entry.get("CopyrightFile"):
                files.append(entry["CopyrightFile"])
            name = f"{parent}-{entry['Id']}"
            if files:
                copy_texts(out, name, source, files)
            add_line(out, name, entry.get("Version", "-"),
                     entry.get("LicenseId") or entry.get("License", "-"),
                     f"{entry['Name']}, built into {parent}")


def main(argv):
    if len(argv) >= 4 and argv[2] == "--qt-attributions":
        out = Path(argv[1])
        out.mkdir(parents=True, exist_ok=True)
        qt_attributions(out, argv[3], argv[4:])
        return
    if len(argv) < 7:
        fail(__doc__)
    out, name, version, licence, source = Path(argv[1]), argv[2], argv[3], argv[4], Path(argv[5])
    out.mkdir(parents=True, exist_ok=True)
    copy_texts(out, name, source, argv[6:])
    add_line(out, name, version, licence, name)


if __name__ == "__main__":
    main(sys.argv)
