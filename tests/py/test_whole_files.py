"""Every file that the tool writes into the user's folders appears whole or not at all: a full
disk or a missing folder leaves what was there byte for byte and no scratch file behind, and the
error names the file that could not be written."""

import contextlib
import errno
import gc
import os
import resource
import signal
import sys
from pathlib import Path

import pytest
from lxml.etree import SerialisationError

Corvane = pytest.importorskip("Corvane", reason="the host is not built")
T = Corvane._testing
from conftest import TOOL_DIR  # noqa: E402
import toolkit  # noqa: E402
from test_export import (AXES, LOG_START, METHODS, host_reports_thread_errors,  # noqa: E402,F401
                         log_lines, ui, wait_for_reports, write_run, write_runs)

FULL = 8192  # bytes a file may grow to on the "full disk"


@contextlib.contextmanager
def disk_full(size=FULL):
    limits = resource.getrlimit(resource.RLIMIT_FSIZE)
    previous = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (size, limits[1]))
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
        assert (type(raised.value), raised.value.errno) == (OSError, errno.EFBIG)
        assert str(raised.value) == (f"the curve table {table} could not be written: the disk "
                                     "is full")
    assert files_in(out) == earlier
    assert files_in(tmp_path / "new") == {}

    ui.export(out)  # with room again, the tables are replaced
    wait_for_reports()
    assert files_in(out).keys() == earlier.keys() and files_in(out) != earlier


# A curve table, or its sub-folder, that cannot be written: the runs, what stands in the way, the
# tables written before it, and the file, errno and reason that the export ends with.
LONG = "a" * 250  # a test file name of 254 bytes, whose tables' names are longer than 255
TABLE_FAILURES = {
    "full disk": (["r0", "r1", "r2"], "full", [], "the curve table", "Signal/r0_Signal_Time.txt",
                  errno.EFBIG, "the disk is full"),
    "long name": (["r0", "r1", LONG], None, ["r0", "r1"], "the curve table",
                  f"Signal/{LONG}_Signal_Time.txt", errno.ENAMETOOLONG,
                  "its name is 266 bytes long, longer than a file name may be (255 bytes); give "
                  "the test file a shorter name"),
    "sub-folder": (["r0", "r1", "r2"], "file", None, "the folder", "Signal", errno.ENOTDIR,
                   "not a directory"),
}


@pytest.mark.parametrize("case", TABLE_FAILURES)
def test_a_curve_table_that_cannot_be_written_says_which_and_why(ui, tmp_path, case):
    stems, obstacle, before, kind, file, code, reason = TABLE_FAILURES[case]
    ui.add_files(write_runs(tmp_path / "runs", 3, [s + ".txt" for s in stems]))
    ui.select({"Signal": ["Time"]})
    out = tmp_path / "out"
    out.mkdir()
    if obstacle == "file":
        (out / "Signal").write_text("a file where the folder should be")
    with disk_full() if obstacle == "full" else contextlib.nullcontext(), \
            pytest.raises(OSError) as raised:
        ui.export(out)
    assert raised.value.errno == code
    assert str(raised.value) == f"{kind} {out / file} could not be written: {reason}"
    if before is not None:  # the tables before it are written whole, and nothing else
        assert sorted(files_in(out / "Signal")) == [f"{s}_Signal_Time.txt" for s in before]


def test_a_workbook_that_cannot_be_saved_is_named_itself(tool, samples, tmp_path):
    tool.flag = 1
    tgdata, n = tool.ImportTGData(samples)
    missing = tmp_path / "no such folder"
    with pytest.raises(FileNotFoundError) as raised:
        tool.exportE698(tgdata, n, ["a", "b", "c"], str(missing))
    assert raised.value.filename == str(missing / "E698.xlsx")
    assert T.log()[-1] == ("error", f"export {missing / 'E698.xlsx'} failed: the workbook could "
                                    f"not be written: no such file or directory")
    assert not missing.exists()


def refuse_copies(number):
    """shutil.copy as a file system refuses the copy's file: read-only, or without write
    permission (which root has whatever a folder's permission bits say)."""
    def copy(source, target, **kwargs):
        raise OSError(number, os.strerror(number), target)
    return copy


# A copy out of the tool folder that cannot be written: what stands in the way, and the error,
# errno and reason that the user is told.
COPY_FAILURES = {
    "full disk": ("full", OSError, errno.EFBIG, "the disk is full"),
    "a file in place of the folder": ("file", NotADirectoryError, errno.ENOTDIR,
                                      "not a directory"),
    "read-only file system": (errno.EROFS, OSError, errno.EROFS, "read-only file system"),
    "no write permission": (errno.EACCES, PermissionError, errno.EACCES, "permission denied"),
}


@pytest.mark.parametrize("case", COPY_FAILURES)
def test_a_copy_that_cannot_be_written_says_which_and_why(tool, tmp_path, monkeypatch, case):
    obstacle, error, code, reason = COPY_FAILURES[case]
    dialog = next(w for w in T.windows() if type(w).__name__ == "DataFormat")
    sources = {p.name: p for p in (TOOL_DIR / "file").rglob("*") if p.is_file()}
    assert len(sources) == 4
    for name in [*sources, "notes.txt"]:
        (tmp_path / name).write_bytes(b"earlier " + name.encode())
    earlier = files_in(tmp_path)
    # a path where a file stands in place of the folder: the copies leave that file as it is
    folder = tmp_path / "notes.txt" if obstacle == "file" else tmp_path
    copies = [(dialog.Button3, "the sample run", "Caoh2-05.txt"),
              (tool.btndownmethod, "the method document", "方法描述.docx")]
    for button, kind, first in copies:
        told = f"{kind} {folder / first} could not be written: {reason}"
        with contextlib.ExitStack() as stack:
            if obstacle == "full":
                stack.enter_context(disk_full())
            elif isinstance(obstacle, int):
                stack.enter_context(monkeypatch.context()).setattr(
                    "shutil.copy", refuse_copies(obstacle))
            T.reset()
            T.answer("select_directory", str(folder))
            with pytest.raises(OSError) as raised:
                button.OnClick(None)
            T.answer("select_directory", str(folder))
            T.click(button)  # as the user meets it: in the host's message box
            T.process_events()
        assert (type(raised.value), raised.value.errno, str(raised.value)) == (error, code, told)
        assert T.messages() == [told]
    assert files_in(tmp_path) == earlier

    for button in (dialog.Button3, tool.btndownmethod):
        T.answer("select_directory", str(tmp_path))
        T.click(button)
        T.process_events()
    assert files_in(tmp_path) == {**earlier, **{n: p.read_bytes() for n, p in sources.items()}}


def test_a_chart_picture_on_a_full_disk_leaves_the_earlier_picture(tool, tmp_path):
    picture = tmp_path / "chart.png"
    picture.write_bytes(b"earlier")
    with disk_full(), pytest.raises(OSError, match="chart.png"):
        tool.PaintBox1.SaveFilePNG(str(picture))
    assert files_in(tmp_path) == {"chart.png": b"earlier"}
    tool.PaintBox1.SaveFilePNG(str(picture))
    assert picture.read_bytes().startswith(b"\x89PNG") and len(picture.read_bytes()) > FULL


# ---- long names, the tool's own figures, and what the user is told -----------------------------

CURVES = {"Signal": AXES, "Conversion": AXES, "Conversion Rate": AXES}
LONGEST_INFIX = "_Conversion_Rate_Temperature.txt"


def table_names(stem):
    names = [f"{folder}/{stem}{infix}{axis}.txt" for folder, infix in
             [("Signal", "_Signal_"), ("Conversion", "_Conversion_"),
              ("ConversionRate", "_Conversion_Rate_")] for axis in AXES]
    return names + [f"MassConvtoTemp/{stem}_MassConvto_Temp.txt"]


def test_tables_with_long_names_are_written_whole(ui, tmp_path):
    # The longest table of each run is 255, 234 and 254 bytes long; the last in 3-byte and
    # 2-byte characters, so that the name has fewer characters than bytes.
    stems = ["a" * (255 - len(LONGEST_INFIX)), "b" * (234 - len(LONGEST_INFIX)),
             "Probe-" + "温度ä" * 27]
    assert [len((s + LONGEST_INFIX).encode()) for s in stems] == [255, 234, 254]
    runs = write_runs(tmp_path / "long", 3, [s + ".txt" for s in stems])
    short = write_runs(tmp_path / "short", 3, ["r0.txt", "r1.txt", "r2.txt"])
    for folder, files in (("long-out", runs), ("short-out", short)):
        ui.window.filepathdict.clear()
        T.click_node(ui.node("Source Data", "Clear"))
        ui.add_files(files).select(CURVES, level_temperatures=True)
        (tmp_path / folder).mkdir()
        ui.export(tmp_path / folder)
        wait_for_reports()
    written, expected = files_in(tmp_path / "long-out"), files_in(tmp_path / "short-out")
    assert sorted(written) == sorted(n for s in stems for n in table_names(s))  # no scratch left
    for k, stem in enumerate(stems):
        for long_name, short_name in zip(table_names(stem), table_names(f"r{k}")):
            assert written[long_name] == expected[short_name], long_name


def image_folder():
    import Kinvera

    return Path(Kinvera.imagepath)


# A method's call with its figures on, and the first figure that it saves.
FIGURE_CALLS = [
    (lambda w, tg, n: w.ASTME698(tg, n, save=True), "E698.png"),
    (lambda w, tg, n: w.ASTME2890(tg, n, save=True), "E2890_1.png"),
    (lambda w, tg, n: w.ASTME1641(tg, n, save=True, save2=True), "E1641.png"),
    (lambda w, tg, n: w.ASTME1641(tg, n, save2=True), "1641_E.png"),
    (lambda w, tg, n: w.OFW(tg, n, 19, save=True), "OFW.png"),
    (lambda w, tg, n: w.KAS(tg, n, 19, save2=True), "KAS_E.png"),
    (lambda w, tg, n: w.Friedman(tg, n, 19, save=True), "Friedman.png"),
    (lambda w, tg, n: w.Alpha_calculated(TGData=tg, n_eachfile=n, E=150e3, A=1e11,
                                         exportname="Knopt"), "Knopt_exp.png"),
]


@pytest.mark.parametrize("call, figure", FIGURE_CALLS, ids=[f for _, f in FIGURE_CALLS])
def test_figures_on_a_full_disk_leave_the_earlier_figures(tool, tmp_path, call, figure):
    tool.flag = 1
    tgdata, n = tool.ImportTGData(",".join(write_runs(tmp_path, 3)))
    call(tool, tgdata, n)
    earlier = files_in(image_folder())
    assert len(earlier[figure]) > FULL
    with disk_full(), pytest.raises(OSError) as raised:
        call(tool, tgdata, n)
    assert raised.value.errno == errno.EFBIG
    assert files_in(image_folder()) == earlier  # byte for byte, and no scratch file


def no_traceback(lines):
    return not any("Traceback" in text or "\n" in text for _, text in lines)


# The export's writers, and the first figure that each saves.
FIRST_FIGURES = {"Friedman.xlsx": "Friedman.png", "Ozawa-Flynn-Wall.xlsx": "OFW.png",
                 "E1641.xlsx": "E1641.png", "E698.xlsx": "E698.png", "E2890.xlsx": "E2890_1.png",
                 "Kissinger-Akahira-Sunose.xlsx": "KAS.png", "Kinetic-NOpt.xlsx": "Knopt_exp.png"}


def test_reports_stopped_at_a_figure_name_it_in_one_line(ui, tmp_path, monkeypatch, capsys):
    # The threads' tracebacks go to standard output, held in memory here: a captured output file
    # would meet the full disk too.
    host_reports_thread_errors(monkeypatch)
    ui.add_files(write_runs(tmp_path / "runs", 3)).select(methods=METHODS)
    out = tmp_path / "out"
    out.mkdir()
    ui.export(out)
    wait_for_reports()
    earlier, figures = files_in(out), files_in(image_folder())
    assert sorted(earlier) == sorted(FIRST_FIGURES)
    LOG_START[0] = len(T.log())
    with disk_full():
        ui.export(out)
        wait_for_reports()
    failed = [text for level, text in log_lines() if level == "error" and "failed" in text]
    assert sorted(failed) == sorted(
        f"export {out / book} failed: the figure {image_folder() / figure} could not be "
        f"written: the disk is full" for book, figure in FIRST_FIGURES.items())
    ended = [text for level, text in log_lines() if text.startswith("Exception in thread")]
    assert len(ended) == len(FIRST_FIGURES)  # each thread ends with its error
    assert no_traceback(log_lines()), log_lines()
    assert files_in(out) == earlier and files_in(image_folder()) == figures


def sizes_in(book):
    import zipfile

    with zipfile.ZipFile(book) as archive:
        return {"png": max(i.file_size for i in archive.infolist() if i.filename.endswith(".png")),
                "xml": max(i.file_size for i in archive.infolist() if i.filename.endswith(".xml"))}


def fail_save_with(number):
    def save(book, filename):
        raise OSError(number, os.strerror(number))
    return save


# How the save of a workbook fails: a limit of the file size between what must and what cannot
# be written, or a save that meets another full disk; what the writer raises, and what the user is
# told of it.
WORKBOOK_FAILURES = [
    # the zip file passes the limit, once the figures are written
    ("E698", 3, lambda s, book: {"limit": (max(s.values()) + book) // 2}, OSError,
     "the disk is full"),
    # a sheet passes it where openpyxl serialises it (lxml: "IO_WRITE")
    ("E1641", 4, lambda s, book: {"limit": (s["png"] + s["xml"]) // 2}, SerialisationError,
     "the disk is full"),
    ("E698", 3, lambda s, book: {"save": fail_save_with(errno.ENOSPC)}, OSError,
     "the disk is full"),
    ("E698", 3, lambda s, book: {"save": fail_save_with(errno.EDQUOT)}, OSError,
     "the disk is full"),
    ("E698", 3, lambda s, book: {"save": fail_save_with(errno.EACCES)}, PermissionError,
     "permission denied"),
]


@pytest.mark.parametrize("method, runs, failure, error, reason", WORKBOOK_FAILURES,
                         ids=["zip", "sheet", "ENOSPC", "EDQUOT", "EACCES"])
def test_a_workbook_that_cannot_be_written_says_why_in_one_line(
        tool, tmp_path, monkeypatch, method, runs, failure, error, reason):
    import openpyxl

    tool.flag = 1
    tgdata, n = tool.ImportTGData(",".join(write_runs(tmp_path / "runs", runs)))
    stems = [f"r{k}" for k in range(runs)]
    writer = getattr(tool, f"export{method}")
    out = tmp_path / "out"
    out.mkdir()
    writer(tgdata, n, stems, str(out))
    book = out / f"{method}.xlsx"
    earlier = files_in(out)
    how = failure(sizes_in(book), len(earlier[book.name]))
    if "save" in how:
        monkeypatch.setattr(openpyxl.Workbook, "save", how["save"])
        room = contextlib.nullcontext()
    else:  # the figures are written, the workbook is not
        assert sizes_in(book)["png"] < how["limit"] < len(earlier[book.name])
        room = disk_full(how["limit"])
    left_open = []  # what the garbage collector would have to close, and fail to
    monkeypatch.setattr(sys, "unraisablehook", left_open.append)
    start = len(T.log())
    with room, pytest.raises(error):
        writer(tgdata, n, ["other"] * runs, str(out))
    gc.collect()
    assert T.log()[start:] == [
        ("error", f"export {book} failed: the workbook could not be written: {reason}")]
    assert files_in(out) == earlier  # byte for byte, and no scratch file
    assert [str(u.object) for u in left_open] == []


# A picture button, the method on show, and the first figure that the button saves (both
# parameter buttons save both error-bar figures, E first).
PICTURE_BUTTONS = [
    ("Button11", "Kissinger-Akahira-Sunose", "KAS_E.png"),
    ("Button12", "Ozawa-Flynn-Wall", "OFW_E.png"),
    ("Button13", "Kissinger-Akahira-Sunose", "KAS_cur.png"),
]


@pytest.mark.parametrize("button, method, figure", PICTURE_BUTTONS,
                         ids=[f for _, _, f in PICTURE_BUTTONS])
def test_a_picture_button_on_a_full_disk_names_its_figure(ui, tmp_path, button, method, figure):
    w = ui.add_files(write_runs(tmp_path / "runs", 3)).window
    toolkit.select(w, "Model-Free Analysis", method)
    T.click(getattr(w, button))
    T.process_events()
    windows, figures = len(T.windows()), files_in(image_folder())
    assert len(figures[figure]) > FULL
    T.reset()
    LOG_START[0] = len(T.log())
    with disk_full():
        T.click(getattr(w, button))
        T.process_events()
    told = f"the figure {image_folder() / figure} could not be written: the disk is full"
    assert T.messages() == [told]
    assert log_lines() == [("error", told)]
    assert len(T.windows()) == windows
    assert files_in(image_folder()) == figures
