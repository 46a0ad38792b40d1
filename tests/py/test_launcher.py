"""The desktop program itself: `corvane` with its own interpreter, driving the real tool window
through a small module of the host's test part."""

import json
import os
import shutil
import subprocess

import pytest

from conftest import BUILD_DIR, SAMPLES, TOOL_DIR

CORVANE = BUILD_DIR / "host" / "corvane"

# Runs inside corvane: adds the runs named in KINVERA_PROBE_RUNS, copies the method document into
# KINVERA_PROBE_TARGET, prints the tree's file names and writes what it saw to KINVERA_PROBE_OUT.
DRIVER = '''
import json, os, sys
from Corvane import _testing

def run_app():
    import Kinvera
    _testing.enable(True)
    Kinvera.run_app()
    _testing.process_events()
    window = next(w for w in _testing.windows() if type(w).__name__ == "Kinvera")
    dialog = next(w for w in _testing.windows() if type(w).__name__ == "DataFormat")
    _testing.click(dialog.Button2)
    _testing.process_events()
    source = next(n for n in (window.TreeView1.TopItem.GetItem(i)
                              for i in range(window.TreeView1.TopItem.Count))
                  if n.Text == "Source Data")
    add_new = next(source.GetItem(i) for i in range(source.Count)
                   if source.GetItem(i).Text == "Add new")
    _testing.answer("open_files", json.loads(os.environ["KINVERA_PROBE_RUNS"]))
    _testing.click_node(add_new)
    _testing.process_events()
    _testing.answer("select_directory", os.environ["KINVERA_PROBE_TARGET"])
    _testing.click(window.btndownmethod)
    _testing.process_events()
    names = [c.name for c in window.CvSGCurve]
    print("curves:", ", ".join(names))
    seen = {"encoding": sys.getfilesystemencoding(), "stdout": sys.stdout.encoding,
            "curves": names, "messages": list(_testing.messages()),
            "errors": [t for level, t in _testing.log() if level == "error"]}
    with open(os.environ["KINVERA_PROBE_OUT"], "w", encoding="utf-8") as out:
        json.dump(seen, out, ensure_ascii=False)
    for w in _testing.windows():
        _testing.close(w)
'''


@pytest.mark.parametrize("lang", ["C.UTF-8", None])
def test_non_ascii_folders_in_the_desktop_program(tmp_path, lang):
    tool = tmp_path / "Werkzeug ü" / "Kinvera"
    shutil.copytree(TOOL_DIR, tool, ignore=shutil.ignore_patterns("image"))
    (tool / "KinveraProbe.py").write_text(DRIVER, encoding="utf-8")
    runs_dir = tmp_path / "Messdaten ü"
    runs_dir.mkdir()
    runs = []
    for sample in sorted(SAMPLES.glob("Caoh2-*")):
        runs.append(runs_dir / sample.name.replace("Caoh2", "测试"))
        shutil.copyfile(sample, runs[-1])
    target = tmp_path / "测试"
    target.mkdir()
    out = tmp_path / "seen.json"

    env = {k: v for k, v in os.environ.items() if k not in ("LANG", "LC_ALL", "LC_CTYPE")}
    if lang:
        env["LANG"] = lang
    env.update(QT_QPA_PLATFORM="offscreen", KINVERA_PROBE_OUT=str(out), KINVERA_PROBE_TARGET=str(target),
               KINVERA_PROBE_RUNS=json.dumps([str(p) for p in runs]))
    run = subprocess.run([str(CORVANE), "--toolbox", str(tool), "--module", "KinveraProbe"], env=env,
                         capture_output=True, timeout=120)
    stderr = run.stderr.decode("utf-8", "replace")
    assert run.returncode == 0, stderr

    seen = json.loads(out.read_text(encoding="utf-8"))
    assert (seen["encoding"], seen["stdout"]) == ("utf-8", "utf-8")
    assert seen["curves"] == [p.name for p in runs]
    assert seen["messages"] == [] and seen["errors"] == [], stderr
    assert "curves: " + ", ".join(p.name for p in runs) in run.stdout.decode("utf-8")
    copied = target / "方法描述.docx"
    assert copied.read_bytes() == (TOOL_DIR / "file" / "方法描述.docx").read_bytes()
    assert (tool / "image").is_dir()
