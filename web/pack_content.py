#!/usr/bin/env python3
"""Copies the content folder for the browser's page with its JSON written compactly.

The shipped JSON is indented for the people who edit it; a player downloading the page would pay
for the indentation (about 0.8 MB). Values, key order and every other file are kept as they are.
Usage: pack_content.py CONTENT_DIR OUT_DIR STAMP_FILE
"""
import json
import os
import shutil
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: pack_content.py CONTENT_DIR OUT_DIR STAMP_FILE")
    source, target, stamp = sys.argv[1:]
    if os.path.exists(target):
        shutil.rmtree(target)
    for folder, _, files in os.walk(source):
        out_folder = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(out_folder, exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(out_folder, name)
            if not name.endswith(".json"):
                shutil.copyfile(src, dst)
                continue
            try:
                with open(src, encoding="utf-8") as f:
                    data = json.load(f)
            except (ValueError, UnicodeDecodeError) as error:
                # Kept as it is: the game names the file and the fault when it loads it.
                print(f"pack_content.py: {src}: not valid JSON ({error}); copied unchanged", file=sys.stderr)
                shutil.copyfile(src, dst)
                continue
            with open(dst, "w", encoding="utf-8") as f:
                json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
    with open(stamp, "w") as f:
        f.write("packed\n")


if __name__ == "__main__":
    main()
