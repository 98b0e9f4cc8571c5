"""Writing generated content files: one JSON form for every generator, and the --check mode that
tests run to catch a generator edited without its output being written again."""
import json
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def write_or_check(files, check, program):
    """files: {path under content/: JSON data}. Writes them, or with `check` only reports the ones
    that differ; returns the exit code."""
    stale = []
    for relative, data in files.items():
        path = CONTENT / relative
        text = dump(data)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    if stale:
        print(f"out of date: {', '.join(stale)}; run {program}", file=sys.stderr)
        return 1
    return 0


def generator_main(description, files, program):
    """The command line every generator of plain JSON files shares: writes what `files()` makes, or
    with --check only compares it with the checked-in files; returns the exit code."""
    import argparse
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    return write_or_check(files(), args.check, program)


class Ids:
    """Object ids of one scene or template file, counting from 1."""

    def __init__(self):
        self.next = 1

    def __call__(self):
        self.next += 1
        return self.next - 1


def renderer(mesh, material, shadows=True):
    fields = {"mesh": mesh, "sharedMaterial": material}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}
