"""Writes the method description document (a .docx) from its text source.

The source is plain text with a few marks: "# " a title, "## " a heading, "- " a list item (its
continuation lines indented), and blank lines between paragraphs.

    make_method_document.py SOURCE.md TARGET.docx
"""

import sys

import docx
from docx.shared import Pt


def blocks(lines):
    """Yields (kind, text) for the title, headings, list items and paragraphs of the source."""
    kind, parts = None, []
    for raw in lines + [""]:
        line = raw.rstrip()
        starts = (line.startswith("# ") and "title") or (line.startswith("## ") and "heading") \
            or (line.startswith("- ") and "item")
        if (not line or starts) and parts:
            yield kind, " ".join(parts)
            kind, parts = None, []
        if not line:
            continue
        if starts:
            kind = starts
            parts = [line.split(" ", 1)[1].strip()]
        else:
            kind = kind or "paragraph"
            parts.append(line.strip())


def main(source, target):
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    document = docx.Document()
    document.styles["Normal"].font.size = Pt(10.5)
    for kind, text in blocks(lines):
        if kind == "title":
            document.add_heading(text, level=0)
        elif kind == "heading":
            document.add_heading(text, level=1)
        elif kind == "item":
            document.add_paragraph(text, style="List Bullet")
        else:
            document.add_paragraph(text)
    document.core_properties.title = "Kinvera — description of the methods"
    document.save(target)


if __name__ == "__main__":
    main(*sys.argv[1:3])
