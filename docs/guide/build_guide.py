#!/usr/bin/env python3
"""Builds one language of the user's guide: Markdown to HTML to PDF.

    build_guide.py SOURCE.md OUTPUT.pdf [--weasyprint PROGRAM] [--version X.Y.Z]
                   [--html OUTPUT.html]

The Markdown source may use tables, "[TOC]" for the table of contents and
"@VERSION@" for the program's version. Pictures are found relative to the
source file; guide.css beside this script styles the pages. The PDF appears
only when it was written completely. With --html the same page is also
written as one self-contained web page (style and pictures inside), which
the program opens in the web browser where no PDF viewer is set up.
"""
import argparse
import base64
import mimetypes
import os
import re
import subprocess
import sys
import tempfile

import markdown

HERE = os.path.dirname(os.path.abspath(__file__))


# A line break between two Japanese characters is no word break: joined, so
# that the paragraph shows no blank there.
WRAPPED_JAPANESE = re.compile(r"(?<=[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef])\n(?=[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef])")


def html_page(source_path, version):
    with open(source_path, encoding="utf-8") as f:
        text = WRAPPED_JAPANESE.sub("", f.read().replace("@VERSION@", version))
    language = os.path.splitext(os.path.basename(source_path))[0]
    body = markdown.markdown(
        text,
        extensions=["tables", "toc", "attr_list", "md_in_html", "fenced_code"],
        extension_configs={"toc": {"toc_depth": "1-2"}},
        output_format="html5",
    )
    return ('<!DOCTYPE html>\n<html lang="%s"><head><meta charset="utf-8"><title>Tarvix</title></head>\n'
            '<body class="lang-%s">\n%s\n</body></html>\n' % (language, language, body))


PICTURE = re.compile(r'(<img[^>]*\ssrc=")([^"]+)(")')


def self_contained(page, source_folder):
    """The page with guide.css inside and every picture as a data address."""
    def inline(match):
        path = os.path.join(source_folder, match.group(2))
        if not os.path.isfile(path):
            return match.group(0)
        kind = mimetypes.guess_type(path)[0] or "application/octet-stream"
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        return "%sdata:%s;base64,%s%s" % (match.group(1), kind, data, match.group(3))

    with open(os.path.join(HERE, "guide.css"), encoding="utf-8") as f:
        style = "<style>\n%s\nbody { max-width: 52em; margin: 2em auto; padding: 0 1em; }\n</style>" % f.read()
    return PICTURE.sub(inline, page.replace("</head>", style + "</head>", 1))


def write_atomically(path, text):
    partial = path + ".part"
    with open(partial, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--weasyprint", default="weasyprint")
    parser.add_argument("--version", default="")
    parser.add_argument("--html")
    args = parser.parse_args()

    source_folder = os.path.dirname(os.path.abspath(args.source))
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    partial = args.output + ".part"
    html = html_page(args.source, args.version)
    with tempfile.NamedTemporaryFile("w", suffix=".html", encoding="utf-8", delete=False) as page:
        page.write(html)
    try:
        subprocess.run([args.weasyprint, "--quiet", "--base-url", source_folder + os.sep,
                        "--stylesheet", os.path.join(HERE, "guide.css"), page.name, partial], check=True)
        os.replace(partial, args.output)
        if args.html:
            write_atomically(args.html, self_contained(html, source_folder))
    finally:
        os.unlink(page.name)
        if os.path.exists(partial):
            os.unlink(partial)
    return 0


if __name__ == "__main__":
    sys.exit(main())
