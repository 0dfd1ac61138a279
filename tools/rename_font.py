"""Writes copies of fonts under other family names, for the test font directory.

usage: rename_font.py OUTDIR FAMILY=SOURCE.ttf [FAMILY=SOURCE.ttf ...]
"""
import os
import sys

from fontTools.ttLib import TTFont


def rename(family, source, outdir):
    font = TTFont(source)
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    full = family if style == "Regular" else f"{family} {style}"
    postscript = (family + "-" + style).replace(" ", "")
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 17:
            record.string = style
    target = os.path.join(outdir, postscript.lower() + ".ttf")
    font.save(target)


def main():
    outdir = sys.argv[1]
    for spec in sys.argv[2:]:
        family, source = spec.split("=", 1)
        rename(family, source, outdir)


if __name__ == "__main__":
    main()
