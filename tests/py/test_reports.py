"""The seven report workbooks, written by a full export in the real window and read back with
openpyxl.

Every cell is laid out again here from the workbook tables (sheet, cell, text or number) with the
values of the window's own methods, so that a cell in the wrong place, of the wrong kind or with
the wrong rounding shows. The energies are also held against the E of the first-order runs the
files were made from.
"""

import math
import os
import resource
import signal

import numpy as np
import pytest

openpyxl = pytest.importorskip("openpyxl")
Corvane = pytest.importorskip("Corvane", reason="the host is not built")
from openpyxl.utils import get_column_letter  # noqa: E402

from test_export import AXES, WORKBOOKS, Exporter, wait_for_reports  # noqa: E402
from test_export import write_run, write_runs  # noqa: E402

T = Corvane._testing
PICTURE_SIZE = tuple(int(px * 9525) for px in (285.7142857142857, 239.04761904761904))  # EMU
NOTICE_SHEET, PICTURE_SHEET, RAW_SHEET = "版权声明", "数据图谱", "原始数据"


def cell(offset, row):
    return f"{get_column_letter(offset + 1)}{row}"


def text(value, digits):
    """A number as the workbooks write it: rounded, in the interpreter's shortest form."""
    return str(round(float(value), digits))


def means(E, log_A):
    """Means over the valid entries (both values finite) while at most a fifth are invalid."""
    E, log_A = np.asarray(E, float), np.asarray(log_A, float)
    valid = np.isfinite(E) & np.isfinite(log_A)
    use = valid if (len(E) - valid.sum()) * 5 <= len(E) else np.ones_like(valid)
    return E[use].mean(), log_A[use].mean(), int(valid.sum()), len(E)


def validity(valid, count, entries):
    return None if valid == count else f"{valid} of {count} {entries} valid"


def finite_mean(values):
    values = np.asarray(values, float)
    return values[np.isfinite(values)].mean()


# ---- the workbooks as the tables lay them out ---------------------------------------------------


def result_sheet(method, label, stems, b7, b8, b9=None, a8="lnA", a11=None):
    cells = {"A1": f"METHOD:{method}", "A3": "raw data:" + ",".join(stems),
             "A6": "kinetic parameters results", "A7": label, "B7": b7, "A8": a8, "B8": b8}
    if b9 is not None:
        cells.update(A9="R2", B9=b9)
    if a11:
        cells["A11"] = a11
    return cells


def pairs(cells, header_row, titles, xs, ys):
    """Per file k: the titles in columns 2k, 2k + 1 of `header_row`, then one row per entry."""
    for k in range(len(xs[0])):
        cells[cell(2 * k, header_row)], cells[cell(2 * k + 1, header_row)] = titles
        for r, (x, y) in enumerate(zip(xs, ys)):
            cells[cell(2 * k, header_row + 1 + r)] = text(x[k], 5)
            cells[cell(2 * k + 1, header_row + 1 + r)] = text(y[k], 2)


def simulation(cells, first, header_row, rows, series, stems):
    for k, stem in enumerate(stems):
        for s, prefix in enumerate(["X_", "exp_", "sim_"]):
            column = first + 3 * k + s
            cells[cell(column, header_row)] = prefix + stem
            for p in range(rows):
                cells[cell(column, header_row + 1 + p)] = text(series[s][k][p], 2)


def simulate(window, tgdata, E, A, name):
    return window.Alpha_calculated(TGData=tgdata, n_eachfile=4, E=E, A=A, exportname=name)


def e698(window, tgdata, stems):
    r = window.ASTME698(tgdata, 4)
    pictures = {"A1": "Manual Name 1:"}
    pairs(pictures, 16, ("X-1000/T", "Y-Ln(dα/dβ)"), [r[1]], [r[2]])
    return {PICTURE_SHEET: pictures,
            "result": result_sheet("ASTM E698", "E(J/mol)", stems, text(r[0], 2), "Null",
                                   text(r[5], 2))}, r[0]


def e2890(window, tgdata, stems):
    r = window.ASTME2890(tgdata, 4)
    pictures = {"A1": "Manual Name 1:"}
    pairs(pictures, 16, ("X-1/T(K^-1)", "Y-ln(beta/T^2)"), [r[0][0]], [r[0][1]])
    pairs(pictures, 19, ("X-1/T(K^-1)", "Y-ln(t)(min)"), [r[1][0]], [r[1][1]])
    return {PICTURE_SHEET: pictures,
            "result": result_sheet("ASTM E2890", "E(J/mol)", stems, text(r[2], 2), text(r[3], 2),
                                   r[4] + "," + r[5])}, r[2]


def e1641(window, tgdata, stems):
    r = window.ASTME1641(tgdata, 4)
    pictures = {"A1": "Manual Name 1:", "I1": "Manual Name 2:", "N1": "Manual Name 3:",
                "I19": "X-α", "J19": "Y-E", "K19": "E_err", "I20": str(float(r[7])),
                "J20": str(round(r[0], 2) / 1000), "K20": str(round(r[8] / 1000))}
    pairs(pictures, 16, ("X-1/T(K^-1)", "Y-log_10(β)"), [r[3]], [r[4]])
    simulation(pictures, 13, 19, 99, simulate(window, tgdata, r[0], 10 ** r[1], "E1641"), stems)
    return {PICTURE_SHEET: pictures,
            "result": result_sheet("ASTM E1641", "E(kJ/mol)", stems, text(r[0] / 1000, 2),
                                   text(r[1], 2), text(r[2], 2))}, r[0]


def numerical_fit(window, tgdata, stems):
    E, log_A = window.NumericalOptimization(TGData=tgdata, n_eachfile=4, NIsoalpha=19)
    mean_E, mean_log_A, valid, count = means(E, log_A)
    pictures = {"A1": "Manual Name 1:"}
    series = simulate(window, tgdata, mean_E * 1000, 10**mean_log_A, "Knopt")
    simulation(pictures, 0, 16, 99, series, stems)
    return {PICTURE_SHEET: pictures,
            "result": result_sheet("Kinetic NOpt", "E(KJ/mol)", stems, text(mean_E, 2),
                                   text(mean_log_A, 2), a8="A",
                                   a11=validity(valid, count, "steps"))}, mean_E * 1000


# What the three isoconversional workbooks do differently.
ISOCONVERSIONAL = {
    "Kissinger-Akahira-Sunose.xlsx": dict(
        analysis="KAS", method="Kissinger-Akahira-Sunose", label="E(J/mol)", headers=4,
        titles=("X-1/T(K^-1)", "Y-Ln(β)"), separators="HM", rows_1=99, dividers=[37],
        last_separator_2=52, first_column_2=0),
    "Ozawa-Flynn-Wall.xlsx": dict(
        analysis="OFW", method="Ozawa-Flynn-Wall", label="E(kJ/mol)", headers=3,
        titles=("X-1/T(K^-1)", "Y-Ln(β)"), separators="HM", rows_1=100, dividers=[37],
        last_separator_2=52, first_column_2=1),
    "Friedman.xlsx": dict(
        analysis="Friedman", method="Friedman", label="E(kJ/mol)", headers=4,
        titles=("X-1000/T", "Y-Ln(dα/dβ)"), separators="HMR", rows_1=99, dividers=[37, 60],
        last_separator_2=58, first_column_2=1),
}


def levels_of(analysis, record):
    """Levels, E and its error (J/mol), log10 A and its error, R², points x and y, by name."""
    if analysis == "Friedman":
        return dict(levels=record[4], E=record[5], E_err=record[6], log_A=record[7],
                    log_A_err=record[8], r2=record[9], x=record[0], y=record[1])
    return dict(levels=record[9], E=record[0], E_err=np.asarray(record[12]) * 1000,
                log_A=record[1], log_A_err=record[13], r2=record[4], x=record[5], y=record[6])


def isoconversional(window, tgdata, stems, name):
    d = ISOCONVERSIONAL[name]
    analysis = getattr(window, d["analysis"])
    first = levels_of(d["analysis"], analysis(tgdata, 4, 19))
    raw = levels_of(d["analysis"], analysis(tgdata, 4, 99))
    mean_E, mean_log_A, valid, count = means(first["E"], first["log_A"])
    r2 = text(finite_mean(first["r2"]), 2)
    if d["analysis"] == "Friedman":
        b7, b8 = round(mean_E / 1000, 2), round(mean_log_A, 2)
        E, A = b7 * 1000, 10**b8 / 60  # A per hour; the simulation is per minute
    else:
        b7 = text(mean_E if d["label"] == "E(J/mol)" else mean_E / 1000, 2)
        b8, E, A = text(mean_log_A, 2), mean_E, 10**mean_log_A
    series = simulate(window, tgdata, E, A, name.split(".")[0].replace(
        "Kissinger-Akahira-Sunose", "KAS").replace("Ozawa-Flynn-Wall", "OFW"))

    pictures = {f"{c}1": f"Manual Name {i + 1}:" for i, c in enumerate("AINS"[:d["headers"]])}
    pairs(pictures, 16, d["titles"], first["x"], first["y"])
    header = 16 if len(stems) == 3 else 38
    columns = [("I", "X-α", first["levels"]), ("J", "Y-E", np.asarray(first["E"]) / 1000),
               ("K", "E_err", np.asarray(first["E_err"]) / 1000), ("N", "X-α", first["levels"]),
               ("O", "Y-E", first["log_A"]), ("P", "E_err", first["log_A_err"])]
    for column, title, values in columns:
        pictures[f"{column}{header}"] = title
        for j, value in enumerate(values):
            pictures[f"{column}{header + 1 + j}"] = text(value, 2)
    if len(stems) == 3:
        for column in d["separators"]:
            pictures.update({f"{column}{r}": "|" for r in range(1, 61)})
        simulation(pictures, 18, 16, d["rows_1"], series, stems)
    else:
        for row in d["dividers"]:
            pictures.update({cell(c, row): "————" for c in range(19)})
        for column in "HM":
            rows = list(range(1, 16)) + list(range(38, d["last_separator_2"] + 1))
            pictures.update({f"{column}{r}": "|" for r in rows})
        simulation(pictures, d["first_column_2"], 61, 99, series, stems)
    raw_cells = {"A1": "a-Conversion rate", "B1": "E", "C1": "LnA", "D1": "R2"}
    for m in range(99):
        raw_cells.update({f"A{m + 2}": text(raw["levels"][m], 2),
                          f"B{m + 2}": round(float(raw["E"][m]), 2),
                          f"C{m + 2}": round(float(raw["log_A"][m]), 2),
                          f"D{m + 2}": round(float(raw["r2"][m]), 2)})
    return {PICTURE_SHEET: pictures, RAW_SHEET: raw_cells,
            "result": result_sheet(d["method"], d["label"], stems, b7, b8, r2,
                                   a11=validity(valid, count, "levels"))}, mean_E


EXPECTED = {"E698.xlsx": e698, "E2890.xlsx": e2890, "E1641.xlsx": e1641,
            "Kinetic-NOpt.xlsx": numerical_fit,
            **{name: (lambda w, g, s, name=name: isoconversional(w, g, s, name))
               for name in ISOCONVERSIONAL}}
PICTURES = {"E698.xlsx": ["E698.png"], "E2890.xlsx": ["E2890_1.png", "E2890_2.png"],
            "E1641.xlsx": ["E1641.png", "1641_E.png", "E1641_exp.png"],
            "Kinetic-NOpt.xlsx": ["Knopt_exp.png"],
            "Kissinger-Akahira-Sunose.xlsx": ["KAS.png", "KAS_E.png", "KAS_log10_A.png",
                                              "KAS_exp.png"],
            "Ozawa-Flynn-Wall.xlsx": ["OFW.png", "OFW_E.png", "OFW_log10_A.png", "OFW_exp.png"],
            "Friedman.xlsx": ["Friedman.png", "Friedman_E.png", "Friedman_logA.png",
                              "Friedman_exp.png"]}


def filled(sheet):
    """Every filled cell: its value, and whether it is a text or a number cell."""
    return {c.coordinate: c.value for row in sheet.iter_rows() for c in row if c.value is not None}


def kinds(sheet):
    return {c.coordinate: c.data_type for row in sheet.iter_rows() for c in row
            if c.value is not None}


def images(sheet):
    """Anchor, size (in EMU, as the drawing holds it) and PNG data of every picture."""
    return [(f"{get_column_letter(i.anchor._from.col + 1)}{i.anchor._from.row + 1}",
             (i.anchor.ext.width, i.anchor.ext.height), i._data()) for i in sheet._images]


# ---- a full export of 3, 4 and 14 first-order runs ---------------------------------------------


@pytest.fixture(scope="module", params=[3, 4, 14], ids=lambda n: f"{n} runs")
def full_export(request, tmp_path_factory):
    import Kinvera

    T.enable(True)
    T.reset()
    before = {id(w) for w in T.windows()}
    Kinvera.run_app()
    T.process_events()
    window = next(w for w in T.windows() if id(w) not in before and type(w).__name__ == "Kinvera")
    folder = tmp_path_factory.mktemp(f"export{request.param}")
    files = write_runs(folder / "runs", request.param)
    ui = Exporter(window).add_files(files).select_all()
    (folder / "out").mkdir()
    log_start = len(T.log())
    ui.export(folder / "out")
    wait_for_reports()
    pictures = {name: open(os.path.join(Kinvera.imagepath, name), "rb").read()
                for names in PICTURES.values() for name in names}
    tgdata, _ = window.ImportTGData(",".join(files))
    stems = [os.path.basename(f)[:-4] for f in files]
    yield dict(window=window, out=folder / "out", tgdata=tgdata, stems=stems, pictures=pictures,
               log=list(T.log())[log_start:])
    for w in T.windows():
        if id(w) not in before:
            T.close(w)
    T.process_events()


@pytest.mark.parametrize("name", WORKBOOKS)
def test_workbook_holds_the_methods_results_cell_for_cell(full_export, name):
    book = openpyxl.load_workbook(full_export["out"] / name)
    expected, energy = EXPECTED[name](full_export["window"], full_export["tgdata"],
                                      full_export["stems"])
    sheets = [NOTICE_SHEET, PICTURE_SHEET] + ([RAW_SHEET] if RAW_SHEET in expected else [])
    assert book.sheetnames == sheets + ["result"] and book.active.title == NOTICE_SHEET
    for sheet, cells in expected.items():
        assert filled(book[sheet]) == cells, sheet
    numbers = {c for c, kind in kinds(book[RAW_SHEET]).items() if kind == "n"} \
        if RAW_SHEET in expected else set()
    assert numbers == {f"{c}{r}" for c in "BCD" for r in range(2, 101)} or not numbers
    assert all(kind == "s" for kind in kinds(book[PICTURE_SHEET]).values())
    result_numbers = {c for c, kind in kinds(book["result"]).items() if kind == "n"}
    assert result_numbers == ({"B7", "B8"} if name == "Friedman.xlsx" else set())
    # The pictures are the figures this export drew, at their anchors and size.
    assert images(book[PICTURE_SHEET]) == [
        (anchor, PICTURE_SIZE, full_export["pictures"][file])
        for anchor, file in zip(["A2", "I2", "N2", "S2"], PICTURES[name])]
    # Noise-free first-order runs at E = 150 kJ/mol.
    assert energy == pytest.approx(150e3, rel=0.025 if name == "Ozawa-Flynn-Wall.xlsx" else 0.01)


def test_every_report_logs_its_success(full_export):
    lines = [line for line in full_export["log"] if "export" in line[1]]
    for name in WORKBOOKS:
        assert ("ok", f"export {full_export['out'] / name} success") in lines
    assert not [line for line in lines if line[0] == "error"]
    assert sorted(p.name for p in full_export["out"].iterdir()) == sorted(
        WORKBOOKS + ["Conversion", "ConversionRate", "MassConvtoTemp", "Signal"])


def test_every_curve_table_is_written(full_export):
    out, stems = full_export["out"], full_export["stems"]
    rows = {"Signal": 2000, "Conversion": 2000, "ConversionRate": 1999}
    for folder, infix in [("Signal", "_Signal_"), ("Conversion", "_Conversion_"),
                          ("ConversionRate", "_Conversion_Rate_")]:
        names = {f"{stem}{infix}{axis}.txt" for stem in stems for axis in AXES}
        assert {p.name for p in (out / folder).iterdir()} == names
        for name in names:
            assert len((out / folder / name).read_text().splitlines()) == rows[folder], name
    names = {f"{stem}_MassConvto_Temp.txt" for stem in stems}
    assert {p.name for p in (out / "MassConvtoTemp").iterdir()} == names
    for name in names:
        lines = (out / "MassConvtoTemp" / name).read_text().splitlines()
        assert lines[0] == "# xleft yleft xright yright" and len(lines) == 100
        assert [len(line.split(" ")) for line in lines[1:]] == [4] * 99


def test_friedman_simulation_follows_the_measured_mass(full_export):
    sheet = openpyxl.load_workbook(full_export["out"] / "Friedman.xlsx")[PICTURE_SHEET]
    three = len(full_export["stems"]) == 3
    first, top, rows = (18, 17, 99) if three else (1, 62, 99)
    for k in range(len(full_export["stems"])):
        measured = [float(sheet[cell(first + 3 * k + 1, top + p)].value) for p in range(rows)]
        simulated = [float(sheet[cell(first + 3 * k + 2, top + p)].value) for p in range(rows)]
        assert np.max(np.abs(np.subtract(measured, simulated))) < 1.0


# ---- one writer at a time ---------------------------------------------------------------------------


@pytest.fixture
def window(tool):
    tool.flag = 1
    return tool


def imported(window, files):
    tgdata, n = window.ImportTGData(",".join(str(f) for f in files))
    return tgdata, n, [os.path.basename(str(f)).rsplit(".", 1)[0] for f in files]


def test_friedman_simulation_of_the_samples_follows_the_measured_mass(window, samples, tmp_path):
    tgdata, n, stems = imported(window, samples)
    window.exportFriedman(tgdata, n, stems, str(tmp_path))
    sheet = openpyxl.load_workbook(tmp_path / "Friedman.xlsx")[PICTURE_SHEET]
    for k in range(3):
        gap = [abs(float(sheet[cell(19 + 3 * k, r)].value) - float(sheet[cell(20 + 3 * k, r)].value))
               for r in range(17, 116)]
        assert max(gap) < 1.0, stems[k]


@pytest.mark.parametrize("log10_A, over_valid", [(22.4, True), (23.2, False)])
def test_fit_means_leave_out_steps_without_a_finite_log_a(window, tmp_path, log10_A, over_valid):
    # The fastest run decomposes later and more sharply than first-order runs of one E would, so
    # that the fit finds a negative A at some steps: a few of them, or more than a fifth.
    files = [write_run(tmp_path / "a.txt", 5), write_run(tmp_path / "b.txt", 10),
             write_run(tmp_path / "c.txt", 20, E=300e3, log10_A=log10_A)]
    tgdata, n, stems = imported(window, files)
    window.export_KineticNOpt(tgdata, n, stems, str(tmp_path))
    book = openpyxl.load_workbook(tmp_path / "Kinetic-NOpt.xlsx")
    expected, _ = numerical_fit(window, tgdata, stems)
    assert filled(book["result"]) == expected["result"]
    assert filled(book[PICTURE_SHEET]) == expected[PICTURE_SHEET]
    valid = int(book["result"]["A11"].value.split()[0])
    assert (valid >= 80) == over_valid and valid < 100
    assert math.isfinite(float(book["result"]["B8"].value)) == over_valid


def test_writer_refuses_more_names_than_imported_files(window, samples, tmp_path):
    tgdata, n, stems = imported(window, samples)
    with pytest.raises(ValueError, match="4 file names were given for 3 imported test files"):
        window.exportE698(tgdata, n, stems + ["extra"], str(tmp_path))
    assert list(tmp_path.iterdir()) == []
    assert T.log()[-1] == ("error", f"export {tmp_path / 'E698.xlsx'} failed: "
                                    "4 file names were given for 3 imported test files")


def test_save_that_fails_part_way_keeps_the_earlier_workbook(window, samples, tmp_path):
    import Kinvera

    tgdata, n, stems = imported(window, samples)
    window.exportE698(tgdata, n, stems, str(tmp_path))
    earlier = (tmp_path / "E698.xlsx").read_bytes()
    figure = os.path.getsize(os.path.join(Kinvera.imagepath, "E698.png"))
    assert len(earlier) > figure + 2000
    # Files may grow past the figure, which is written again, but not to a whole workbook.
    limits = resource.getrlimit(resource.RLIMIT_FSIZE)
    previous = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, ((figure + len(earlier)) // 2, limits[1]))
    try:
        with pytest.raises(OSError):
            window.exportE698(tgdata, n, ["other"] * 3, str(tmp_path))
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, limits)
        signal.signal(signal.SIGXFSZ, previous)
    assert os.listdir(tmp_path) == ["E698.xlsx"]
    assert (tmp_path / "E698.xlsx").read_bytes() == earlier
    level, line = T.log()[-1]
    assert (level, line) == ("error", f"export {tmp_path / 'E698.xlsx'} failed: the workbook could "
                                      "not be written: the disk is full")
    window.exportE698(tgdata, n, ["other"] * 3, str(tmp_path))  # and a later save replaces it
    result = openpyxl.load_workbook(tmp_path / "E698.xlsx")["result"]
    assert result["A3"].value == "raw data:other,other,other"


NOTICE_FONTS = {  # cell: (font name, bold, colour) of the fonts the notice sets
    **{c: ("PingFangSC-Medium", True, None) for c in ("A1", "A3", "A8", "A10")},
    **{c: ("Segoe UI", False, None) for c in ("A2", "A9", "A11", "A12")},
    **{f"A{r}": ("PingFang-SC-Regular", False, None) for r in range(4, 8)},
    **{c: ("宋体", True, None) for c in ("A14", "A16", "A21", "A23")},
    "A15": ("宋体", False, "00FF0000"),
}


def test_notice_sheet_in_english_and_chinese(window, tmp_path):
    book = openpyxl.Workbook()
    window.copyright(book.active)
    book.save(tmp_path / "notice.xlsx")
    sheet = openpyxl.load_workbook(tmp_path / "notice.xlsx").active
    cells = filled(sheet)
    assert sorted(cells, key=lambda c: int(c[1:])) == [f"A{r}" for r in range(1, 26) if r != 13]
    assert all(kind == "s" for kind in kinds(sheet).values())
    fixed = {"A3": "Usage Restrictions", "A8": "Rights Reserved", "A10": "Disclaimer",
             "A14": "版权声明", "A16": "使用限制", "A21": "保留权利", "A23": "免责声明"}
    assert {c: cells[c] for c in fixed} == fixed
    for r in list(range(4, 8)) + list(range(17, 21)):
        assert cells[f"A{r}"].startswith("· "), r
    for c in ("A12", "A25"):  # the contact details are in the README, to which the brackets point
        assert cells[c].count("[") == 2 and cells[c].count("README]") == 2
    default = openpyxl.Workbook().active["A1"].font.name
    for r in range(1, 26):
        font = sheet[f"A{r}"].font
        if f"A{r}" in NOTICE_FONTS:
            colour = font.color.rgb if font.color is not None else None
            assert (font.name, font.b, colour, font.sz) == (*NOTICE_FONTS[f"A{r}"], 11.5), r
        else:
            assert font.name == default and not font.b, r
