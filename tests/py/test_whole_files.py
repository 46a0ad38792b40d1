"""Every file that the tool writes into the user's folders appears whole or not at all: a full
disk or a missing folder leaves what was there byte for byte and no scratch file behind, and the
error names the file that could not be written."""

import contextlib
import errno
import resource
import signal
from pathlib import Path

import pytest

Corvane = pytest.importorskip("Corvane", reason="the host is not built")
T = Corvane._testing
from conftest import TOOL_DIR  # noqa: E402
from test_export import AXES, ui, wait_for_reports, write_run, write_runs  # noqa: E402,F401

FULL = 8192  # bytes a file may grow to on the "full disk"


@contextlib.contextmanager
def disk_full():
    limits = resource.getrlimit(resource.RLIMIT_FSIZE)
    previous = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (FULL, limits[1]))
    try:
        yield
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, limits)
        signal.signal(signal.SIGXFSZ, previous)


def files_in(folder):
    return {p.relative_to(folder).as_posix(): p.read_bytes()
            for p in Path(folder).rglob("*") if p.is_file()}


def test_curve_tables_on_a_full_disk_leave_the_earlier_tables(ui, tmp_path):
    runs = write_runs(tmp_path / "runs", 3)
    ui.add_files(runs).select({"Signal": AXES, "Conversion": ["Time"]}, level_temperatures=True)
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out)
    wait_for_reports()
    earlier = files_in(out)
    assert len(earlier) == 3 * 4 + 3

    for path, beta in zip(runs, (5, 10, 20)):  # the same names, other data
        write_run(path, beta, E=160e3)
    first = out / "Signal" / f"{Path(runs[0]).stem}_Signal_Time.txt"
    assert len(first.read_bytes()) > FULL
    for folder in (out, tmp_path / "new"):
        folder.mkdir(exist_ok=True)
        with disk_full(), pytest.raises(OSError) as raised:
            ui.export(folder)
        wait_for_reports()
        table = folder / first.relative_to(out)
        assert (raised.value.errno, raised.value.filename) == (errno.EFBIG, str(table))
        assert str(raised.value) == f"[Errno 27] File too large: '{table}'"
    assert files_in(out) == earlier
    assert files_in(tmp_path / "new") == {}

    ui.export(out)  # with room again, the tables are replaced
    wait_for_reports()
    assert files_in(out).keys() == earlier.keys() and files_in(out) != earlier


def test_a_workbook_that_cannot_be_saved_is_named_itself(tool, samples, tmp_path):
    tool.flag = 1
    tgdata, n = tool.ImportTGData(samples)
    missing = tmp_path / "no such folder"
    with pytest.raises(FileNotFoundError) as raised:
        tool.exportE698(tgdata, n, ["a", "b", "c"], str(missing))
    assert raised.value.filename == str(missing / "E698.xlsx")
    assert ".tmp" not in str(raised.value)
    assert T.log()[-1] == ("error", f"export {missing / 'E698.xlsx'} failed: FileNotFoundError: "
                                    f"[Errno 2] No such file or directory: "
                                    f"'{missing / 'E698.xlsx'}'")


def test_copies_on_a_full_disk_leave_the_earlier_files(tool, tmp_path):
    dialog = next(w for w in T.windows() if type(w).__name__ == "DataFormat")
    sources = {p.name: p for p in (TOOL_DIR / "file").rglob("*") if p.is_file()}
    assert len(sources) == 4
    for name in sources:
        (tmp_path / name).write_bytes(b"earlier " + name.encode())
    earlier = files_in(tmp_path)
    for button in (dialog.Button3, tool.btndownmethod):
        T.reset()
        T.answer("select_directory", str(tmp_path))
        with disk_full():
            T.click(button)
            T.process_events()
        [message] = T.messages()
        assert message.startswith("[Errno 27] File too large: '" + str(tmp_path) + "/")
        assert ".tmp" not in message
    assert files_in(tmp_path) == earlier

    for button in (dialog.Button3, tool.btndownmethod):
        T.answer("select_directory", str(tmp_path))
        T.click(button)
        T.process_events()
    assert files_in(tmp_path) == {name: p.read_bytes() for name, p in sources.items()}


def test_a_chart_picture_on_a_full_disk_leaves_the_earlier_picture(tool, tmp_path):
    picture = tmp_path / "chart.png"
    picture.write_bytes(b"earlier")
    with disk_full(), pytest.raises(OSError, match="chart.png"):
        tool.PaintBox1.SaveFilePNG(str(picture))
    assert files_in(tmp_path) == {"chart.png": b"earlier"}
    tool.PaintBox1.SaveFilePNG(str(picture))
    assert picture.read_bytes().startswith(b"\x89PNG") and len(picture.read_bytes()) > FULL
