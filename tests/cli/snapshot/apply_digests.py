#!/usr/bin/python3
"""Records, or compares with a record, what "pixtrel-cli apply" gives for every operation on three
small images (grey, palette, colour): once with the default parameters and once with every numeric
parameter moved off its default. Each line holds the output's SHA-256, or the exit code and the
message when the operation refuses. A change meant to keep behaviour (moving code, reading
parameters by name) must leave the record unchanged.

  apply_digests.py record CLI RECORD     writes RECORD
  apply_digests.py compare CLI RECORD    prints the differences and exits 1 when there are any
"""
import difflib
import hashlib
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = [HERE.parent.parent / "data/cli/snapshot" / name for name in ("grey.png", "palette.png", "colour.png")]
NUMBER = r"(-?[0-9.e+]+|#[0-9A-F]{6})"  # colours are shown as #RRGGBB
NUMERIC = re.compile(rf"^([a-z0-9-]+)={NUMBER}\[{NUMBER}\.\.{NUMBER}\]$")


def number(text):
    """The value of a number or of a #RRGGBB colour (as the 0xBBGGRR integer it stands for)."""
    if not text.startswith("#"):
        return float(text)
    rgb = int(text[1:], 16)
    return float((rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16))


def off_default(default, low, high, integer):
    """A value inside [low, high] other than the default, or None when the range has one value."""
    if default > low:
        value = low + (default - low) / 2
    elif high > default:
        value = default + min(1.0, (high - default) / 2)
    else:
        return None
    if integer:
        value = int(value) if int(value) != default else (int(default) - 1 if default > low else int(default) + 1)
    return value


def varied_arguments(parameters):
    arguments = []
    for parameter in parameters:
        match = NUMERIC.match(parameter)
        if not match:
            continue
        name, default, low, high = match.group(1), *(number(match.group(i)) for i in (2, 3, 4))
        integer = all("." not in match.group(i) and "e" not in match.group(i) for i in (2, 3, 4))
        value = off_default(default, low, high, integer)
        if value is not None:
            arguments.append(f"{name}={value:g}" if not integer else f"{name}={int(value)}")
    return arguments


def run(cli, work, arguments, fixture, extension):
    output = work / f"out.{extension}"
    output.unlink(missing_ok=True)
    result = subprocess.run([cli, "apply", *arguments, str(fixture), str(output)], capture_output=True, text=True)
    if result.returncode == 0:
        return hashlib.sha256(output.read_bytes()).hexdigest()[:16]
    message = (result.stdout + result.stderr).replace(str(work), "WORK").replace("\n", " ").strip()
    return f"exit={result.returncode} {message}"


def digest_all(cli):
    lines = []
    operations = subprocess.run([cli, "ops"], capture_output=True, text=True, check=True).stdout.splitlines()
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        for line in operations:
            name, *parameters = line.split(" ")
            variants = [("defaults", [name])]
            varied = varied_arguments(parameters)
            if varied:
                variants.append((" ".join(varied), [name, *varied]))
            for label, arguments in variants:
                for fixture in FIXTURES:
                    for extension in ("png", "map"):
                        lines.append(f"{name} [{label}] {fixture.name} {extension}: "
                                     f"{run(cli, work, arguments, fixture, extension)}")
    return lines


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("record", "compare"):
        sys.exit(__doc__)
    mode, cli, record = sys.argv[1:]
    lines = digest_all(cli)
    if mode == "record":
        pathlib.Path(record).write_text("\n".join(lines) + "\n")
        return
    before = pathlib.Path(record).read_text().splitlines()
    difference = list(difflib.unified_diff(before, lines, "record", "now", lineterm=""))
    print("\n".join(difference) if difference else f"{len(lines)} results as recorded")
    sys.exit(1 if difference else 0)


if __name__ == "__main__":
    main()
