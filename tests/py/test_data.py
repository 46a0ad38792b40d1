"""Test files are read into TGData, and the per-file series are derived from it.

Every file is written here by numpy, pandas, openpyxl or xlwt; the expected values are what was
written, and the series are recomputed with numpy and scipy.
"""

import tracemalloc
import warnings
from fractions import Fraction

import numpy as np
import openpyxl
import pandas as pd
import pytest
import xlwt
from Corvane import _testing
from scipy.interpolate import CubicSpline, make_smoothing_spline

TOO_FEW = "RuvuvIrerOdededa needs at leaast 3 experiments, but only {} provided"


@pytest.fixture
def messages(tool):
    """The host's messages shown from here on."""
    _testing.reset()
    return _testing.messages


@pytest.fixture
def standard(tool):
    tool.flag = 1
    return tool


@pytest.fixture
def fixed(tool):
    tool.flag = 2
    return tool


# ---- writing test files ---------------------------------------------------------------------


def measured_run(rows=60, seed=0, mass_start=100.0):
    """Time (min), temperature (°C) and mass of a run: rising time and temperature, falling mass."""
    rng = np.random.default_rng(seed)
    time = np.cumsum(rng.uniform(0.05, 0.15, rows))
    time[0] = 0.0
    temp = 30.0 + 10.0 * time + rng.normal(0, 0.01, rows)
    mass = mass_start - np.cumsum(rng.uniform(0, 0.4, rows))
    mass[0] = mass_start
    # rounded as instruments write them, so that every file form holds them exactly
    return {"time": time.round(4), "temp": temp.round(3), "loss": mass.round(5)}


TITLES = {"time": "Time/min", "temp": "Temp/℃", "loss": "Mass loss/%"}


def write_text(path, run, order=("time", "temp", "loss"), delimiter=",", titles=None):
    header = delimiter.join(titles or [TITLES[k] for k in order])
    table = np.column_stack([run[k] for k in order])
    np.savetxt(path, table, delimiter=delimiter, header=header, comments="", fmt="%.17g",
               encoding="utf-8")
    return str(path)


def write_xlsx(path, rows_by_sheet):
    book = openpyxl.Workbook()
    book.remove(book.active)
    for i, rows in enumerate(rows_by_sheet):
        sheet = book.create_sheet(f"Sheet{i + 1}")
        for row in rows:
            sheet.append(list(row))
    book.save(path)
    return str(path)


def write_xls(path, rows_by_sheet):
    book = xlwt.Workbook()
    for i, rows in enumerate(rows_by_sheet):
        sheet = book.add_sheet(f"Sheet{i + 1}")
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    sheet.write(r, c, value)
    book.save(str(path))
    return str(path)


def sheet_rows(run, order=("time", "temp", "loss"), titles=None):
    rows = [titles or [TITLES[k] for k in order]]
    rows += [[float(run[k][i]) for k in order] for i in range(len(run["time"]))]
    return rows


def fixed_sheet_rows(run):
    """The instrument workbook's second sheet: two leading rows, titles, then data."""
    rows = [["Sample: test"], ["Signal"], ["x", "°C", "min", "%"]]
    rows += [[1.0, run["temp"][i], run["time"][i], run["loss"][i]] for i in range(len(run["time"]))]
    return rows


def write_fixed_text(path, run, marker, lead_lines, columns, sample_mass=None):
    """An instrument text export: `lead_lines` header lines (the first with `marker`), then rows
    with the quantities at the given columns; other columns hold filler."""
    header = [f"{marker} export of test", *(f"# header line {k}" for k in range(2, lead_lines + 1))]
    if sample_mass is not None:
        header[3] = f"SAMPLE MASS /mg:,{sample_mass}"
    width = max(columns.values()) + 1
    table = np.full((len(run["time"]), width), 7.5)
    for key, column in columns.items():
        table[:, column] = run[key]
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write("\r\n".join(header) + "\r\n")
        np.savetxt(f, table, delimiter="\t" if marker else ",", fmt="%.17g")
    return str(path)


def assert_file_reads_back(tgdata, i, run, mass=None):
    T_read, G_read, beta, t_read = tgdata[4 * i:4 * i + 4]
    np.testing.assert_array_equal(T_read, run["temp"] + 273.15)
    np.testing.assert_array_equal(t_read, run["time"])
    np.testing.assert_array_equal(G_read, run["loss"] if mass is None else mass)
    assert isinstance(beta, float)
    # numpy's own mean, to the last bit
    assert beta == float(np.mean(np.diff(run["temp"] + 273.15) / np.diff(run["time"])))


def assert_read_between_good_runs(standard, messages, tmp_path, path, run, why):
    """The file at `path` read as the middle of three: `run` back as written (`why` None), or
    refused with `why` as its message, the runs before it read."""
    good = write_text(tmp_path / "good.csv", measured_run(seed=1))
    tgdata, _ = standard.ImportTGData([good, path, good])
    if why is None:
        assert_file_reads_back(tgdata, 1, run)
        assert messages() == []
        return
    assert len(tgdata) == 4
    assert messages() == [f"{path}: {why}", f"read {path} error"]


# ---- reading every form ---------------------------------------------------------------------

ORDERS = [("time", "temp", "loss"), ("loss", "temp", "time"), ("temp", "time", "loss")]

STANDARD_FORMS = {
    "csv": lambda p, r, o: write_text(p / "run.csv", r, o, ","),
    "txt semicolons": lambda p, r, o: write_text(p / "run.txt", r, o, ";"),
    "txt tabs": lambda p, r, o: write_text(p / "run.txt", r, o, "\t"),
    "TXT blanks": lambda p, r, o: write_text(
        p / "RUN.TXT", r, o, "  ", titles=[{"time": "Time", "temp": "Temperature",
                                            "loss": "loss"}[k] for k in o]),
    "xlsx": lambda p, r, o: write_xlsx(p / "run.xlsx", [sheet_rows(r, o)]),
    "XLS": lambda p, r, o: write_xls(p / "RUN.XLS", [sheet_rows(r, o)]),
    "xlsx in a folder named .csv": lambda p, r, o: write_xlsx(
        p / "data.csv" / "run.txt.xlsx", [sheet_rows(r, o)]),
    "text by name when the extension is unknown": lambda p, r, o: write_text(
        p / "run.csv.bak", r, o, ","),
}


@pytest.mark.parametrize("form", STANDARD_FORMS)
def test_every_standard_form_reads_back_what_was_written(standard, messages, tmp_path, form):
    paths, runs = [], []
    for i, order in enumerate(ORDERS):
        folder = tmp_path / f"set, {i}"  # a comma in every path
        (folder / "data.csv").mkdir(parents=True)
        runs.append(measured_run(rows=40 + i, seed=i))
        paths.append(STANDARD_FORMS[form](folder, runs[-1], order))
    tgdata, n = standard.ImportTGData(paths)
    assert n == 4 and len(tgdata) == 12 and messages() == []
    for i, run in enumerate(runs):
        assert_file_reads_back(tgdata, i, run)


def test_paths_joined_by_commas_and_method_keywords(tool, messages, tmp_path):
    runs = [measured_run(seed=i) for i in range(4)]
    paths = [write_text(tmp_path / f"r{i}.csv", run) for i, run in enumerate(runs)]
    joined = ",".join(paths)
    for call in (lambda: tool.ImportTGData1(joined),
                 lambda: tool.ImportTGData1(ReadingFileName=joined),
                 lambda: tool.ImportTGData1(tuple(paths))):
        tgdata, n = call()
        assert (len(tgdata), n) == (16, 4)
        assert [type(tgdata[k]) for k in (2, 6, 10, 14)] == [float] * 4
        assert_file_reads_back(tgdata, 3, runs[3])
    assert messages() == []


def test_titles_count_by_position_when_they_match_the_fields(standard, messages, tmp_path):
    run = measured_run()
    number = np.arange(len(run["time"]), dtype=float)
    cases = [
        # title line, columns of the file, delimiter
        ("No,Time,Temp,loss", [number, run["time"], run["temp"], run["loss"]], ","),
        ("Temp,Time,Temp loss", [run["temp"], run["time"], run["loss"]], ","),
        # four blank-split titles over three columns: the keywords' ranks
        ("Temp C  Time min  Mass loss", [run["temp"], run["time"], run["loss"]], "  "),
    ]
    for k, (titles, columns, delimiter) in enumerate(cases):
        path = tmp_path / f"case{k}.txt"
        np.savetxt(path, np.column_stack(columns), delimiter=delimiter, header=titles,
                   comments="", fmt="%.17g")
        tgdata, _ = standard.ImportTGData([str(path)] * 3)
        assert_file_reads_back(tgdata, 2, run)
    # The title line is decoded as UTF-8 with undecodable bytes dropped, the rows as latin-1.
    path = tmp_path / "bytes.csv"
    path.write_bytes(b"Ti\xffme/min,Temp/\xb0C,loss/%\r\n" + "".join(
        f"{float(a)!r},{float(b)!r},{float(c)!r}\r\n"
        for a, b, c in zip(run["time"], run["temp"], run["loss"])
    ).encode("latin-1"))
    tgdata, _ = standard.ImportTGData([str(path)] * 3)
    assert_file_reads_back(tgdata, 2, run)
    assert messages() == []


# Title lines as labs write them: titles with blanks, an extra column before, after or between the
# three. Each is read from its titled columns or refused by name, never read from others.
TITLE_LINES = [
    # separator, titles (None: the extra column), refused
    ("\t", [None, "Time (min)", "Temperature (°C)", "Mass loss (%)"], False),
    ("\t", ["Time (min)", "Temperature (°C)", "Mass loss (%)", None], False),
    ("\t", ["Mass loss (%)", None, "Temp (°C)", "Time (min)"], False),
    ("\t", ["Index", "Time", "Temp", "loss"], False),
    ("\t", ["Time (min)", "Temp (°C)", "Mass loss (%)"], False),
    ("\t\t", ["No.", "Time (min) ", " Temperature (°C)", "Mass loss (%)"], False),
    (" ", [None, "Time (min)", "Temperature (°C)", "Mass loss (%)"], True),
    ("  ", ["Time (min)", "Temperature (°C)", "Mass loss (%)", None], True),
    (" ", ["Time (min)", "Temp (°C)", "Mass loss (%)"], False),
    (" ", ["No", "Time", "Temp", "loss"], False),
    (",", [None, "Time (min)", "Temperature (°C)", "Mass loss (%)"], False),
    (",", ["Time", "Temp", "loss"] + [None], True),  # three titles over four fields
]


@pytest.mark.parametrize("separator, titles, refused", TITLE_LINES)
def test_titles_with_blanks_and_an_extra_column(standard, messages, tmp_path, separator, titles,
                                                refused):
    run = measured_run()
    filler = np.arange(len(run["time"])) + 0.5
    columns = [next((run[k] for k in ("time", "temp", "loss") if t and k in t.lower()), filler)
               for t in titles]
    line = separator.join("Index" if t is None else t for t in titles)
    if refused and separator == ",":
        line = ",".join(t for t in titles if t)
    path = tmp_path / "lab run.txt"
    np.savetxt(path, np.column_stack(columns), delimiter=separator, header=line, comments="",
               fmt="%.17g", encoding="utf-8")
    good = write_text(tmp_path / "good.csv", measured_run(seed=1))
    if not refused:
        tgdata, _ = standard.ImportTGData([good, str(path), good])
        assert_file_reads_back(tgdata, 1, run)
        assert messages() == []
        return
    tgdata, _ = standard.ImportTGData([good, str(path), good])
    assert len(tgdata) == 4
    assert messages() == [unaligned_titles(path, 4), f"read {path} error"]


def unaligned_titles(path, fields):
    return (f"{path}: its rows hold {fields} fields, and its title line cannot be parted into "
            f"{fields} titles; each column needs one title, parted as the rows are or by tabs")


# Title lines as they are written, over rows of more than the three titled columns: a separator
# after the last title, a lone "#" before the first (as numpy's savetxt writes a header), and a
# separator inside a title's double quotes part no titles. Quoted fields of a row stay refused.
WRITTEN_TITLE_LINES = [
    # title line, row separator, quantity of each column (None: another one), refused
    ("Time/min,Temp/°C,loss/%,DTG/%min-1,", ",", ("time", "temp", "loss", None), False),
    ("Time/min;Temp/°C;loss/%;DTG/%min-1; ;", ";", ("time", "temp", "loss", None), False),
    ("# Time Temp loss DTG", " ", ("time", "temp", "loss", None), False),
    ("# No Time Temp loss", " ", (None, "time", "temp", "loss"), False),
    ("#\tNo.\tTime (min)\tMass loss (%)\tTemp (°C)", "\t", (None, "time", "loss", "temp"), False),
    ('"Time/min","Temp/°C","loss/%","DTG (%/min, smoothed)"', ",",
     ("time", "temp", "loss", None), False),
    ('"No";"loss; %";"Temp; °C";"Time; min"', ";", (None, "loss", "temp", "time"), False),
    ('"Index" "Time (min)" "Temperature (°C)" "Mass loss (%)"', " ", (None, "time", "temp", "loss"),
     False),
    # Quoted titles are parted at their quotes first; three titles over four fields line up with
    # none of them, however the plain split falls.
    ('"Time, min",Temp,loss', ",", ("time", "temp", "loss", None), True),
    ('"Time min" Temp loss', " ", ("time", "temp", "loss", None), True),
    ('"Time, min","Temp, °C","loss, %"', ",", ("time", "temp", "loss"), False),
    # Blank lines below the titles are passed over, as between the rows.
    ("Time/min,Temp/°C,loss/%\n", ",", ("time", "temp", "loss"), False),
    ("Time;Temp;loss;DTG\n\n", ";", ("time", "temp", "loss", None), False),
    ("Time (min) Temperature (°C) Mass loss (%) Index", " ", ("time", "temp", "loss", None), True),
    ("Time,Temp,loss", ",", ("time", "temp", "loss", None), True),
    ("No,,Time,Temp,loss", ",", (None, None, None, "time", "temp", "loss"), True),
    ("# Time,Temp,loss,DTG", ",", ("time", "temp", "loss", None, None), True),
]


@pytest.mark.parametrize("titles, separator, quantities, refused", WRITTEN_TITLE_LINES)
def test_title_lines_as_written(standard, messages, tmp_path, titles, separator, quantities,
                                refused):
    run = measured_run()
    filler = np.arange(len(run["time"])) + 0.5
    columns = [filler if q is None else run[q] for q in quantities]
    path = tmp_path / "lab run.txt"
    np.savetxt(path, np.column_stack(columns), delimiter=separator, header=titles, comments="",
               fmt="%.17g", encoding="utf-8")
    good = write_text(tmp_path / "good.csv", measured_run(seed=1))
    tgdata, _ = standard.ImportTGData([good, str(path), good])
    if refused:
        assert len(tgdata) == 4
        assert messages() == [unaligned_titles(path, len(quantities)), f"read {path} error"]
    else:
        assert_file_reads_back(tgdata, 1, run)
        assert messages() == []
    # Quoted fields in the rows are no numbers, whatever the title line.
    rows = path.read_text(encoding="utf-8").splitlines()
    quoted = [rows[0]] + [separator.join(f'"{f}"' for f in r.split(separator)) for r in rows[1:]]
    path.write_text("\n".join(quoted) + "\n", encoding="utf-8")
    _testing.reset()
    tgdata, _ = standard.ImportTGData([good, str(path), good])
    assert len(tgdata) == 4 and messages()[-1] == f"read {path} error"


def quantity_of(title):
    return next((k for k in ("time", "temp", "loss") if k in title.lower()), None)


def shifted_titles(text):
    """pandas' aligned table with its titles moved left, off their columns."""
    titles, rows = text.split("\n", 1)
    return "  " + " ".join(titles.split()) + "\n" + rows


INDEX_UNTITLED = ("its title line holds only blanks above column 1, and its titles do not each "
                  "stand over a column of their own; give column 1 a title (Index, say), or part "
                  "the titles by tabs")
LAST_UNTITLED = ("its title line holds only blanks above column 4 and after, right of its last "
                 "title, as where a title was left out before the others; give column 4 a title, "
                 "or part the titles by tabs")
# Tables as pandas writes them, with a column that has no title: the index of the tab table and of
# the aligned table, or a column titled "". Each is read from its titled columns, never the
# untitled one, or refused in words that say how to title it (why). An untitled last column is
# refused: titles that leave it bare stand as they would where a counter's title was left out.
PANDAS_TABLES = [
    # how pandas writes it, titles ("": an untitled column), why it is refused
    ("tab", ["Time", "Temperature", "Mass loss"], None),
    ("tab", ["Time (min)", "Temperature (C)", "Mass loss (%)"], None),
    ("tab", ["Mass loss (%)", "", "Time (min)", "Temperature (C)"], None),
    ("aligned", ["temp", "time", "Mass loss"], None),
    ("aligned", ["Time (min)", "Temperature (C)", "Mass loss (%)"], None),
    ("aligned, no index", ["Time", "Temperature", "Mass loss", ""], LAST_UNTITLED),
    ("aligned, titles off their columns", ["temp", "time", "Mass loss"], INDEX_UNTITLED),
]
PANDAS_WRITERS = {
    "tab": lambda frame, path: frame.to_csv(path, sep="\t"),
    "aligned": lambda frame, path: path.write_text(frame.to_string()),
    "aligned, no index": lambda frame, path: path.write_text(frame.to_string(index=False)),
    "aligned, titles off their columns": lambda frame, path: path.write_text(
        shifted_titles(frame.to_string())),
}


@pytest.mark.parametrize("writer, titles, why", PANDAS_TABLES)
def test_a_column_without_a_title_is_never_read_as_a_titled_one(standard, messages, tmp_path,
                                                                writer, titles, why):
    run = measured_run()
    filler = np.arange(len(run["time"])) + 0.5
    frame = pd.DataFrame({t: run[quantity_of(t)] if t else filler for t in titles})
    path = tmp_path / "lab run.txt"
    PANDAS_WRITERS[writer](frame, path)
    assert_read_between_good_runs(standard, messages, tmp_path, str(path), run, why)


def fixed_width(titles_at, numbers_at):
    """A table written with f-strings: titles aligned by `titles_at` over numbers aligned by
    `numbers_at`, 16 characters a column, two blanks between columns."""
    def write(frame, path):
        lines = ["  ".join(f"{t:{titles_at}16}" for t in frame.columns)]
        lines += ["  ".join(f"{v:{numbers_at}16.10g}" for v in row) for row in frame.to_numpy()]
        path.write_text("\n".join(lines) + "\n")
    return write


def savetxt_as_it_comes(comments="# "):
    return lambda frame, path: np.savetxt(path, frame.to_numpy(), header=" ".join(frame.columns),
                                          comments=comments)


# Tables whose every column has a title over its place, from where the column before it ends to
# where it ends, read by their titles' count: numpy's savetxt as it comes (its 24-character columns
# stand wider than the whole header) and f-string tables. pandas' aligned tables, whose index has
# only blanks above it, read by where their titles stand at every justify, and a latin-1 one counts
# its places in the line as the file holds it.
TITLED_PLACES = {
    "savetxt as it comes, four titles": (
        savetxt_as_it_comes(), ["Time", "Temp", "loss", "DTG"]),
    "savetxt as it comes, five titles, no #": (
        savetxt_as_it_comes(""), ["Index", "Time", "Temp", "loss", "DTG"]),
    "titles left of right-aligned numbers": (
        fixed_width("<", ">"), ["Time", "Temp", "loss", "DTG"]),
    "titles centred over right-aligned numbers": (
        fixed_width("^", ">"), ["Index", "Temp", "Time", "loss"]),
    "titles right of left-aligned numbers, each between two columns": (
        fixed_width(">", "<"), ["Time", "Temp", "loss", "DTG"]),
    "a latin-1 aligned table with its index": (
        lambda frame, path: path.write_bytes(frame.to_string().encode("latin-1")),
        ["Time (min)", "Temp (°C)", "Mass loss (%)"]),
    **{f"an aligned table, justify={justify}, index={index}": (
        lambda frame, path, j=justify, i=index: path.write_text(frame.to_string(justify=j, index=i)),
        ["Time/min", "HF", "Temp/C", "loss/%"] if not index else ["temp", "time", "Mass loss"])
       for justify in (None, "left", "right", "center", "justify", "justify-all", "start", "end",
                       "inherit", "match-parent", "initial", "unset")
       for index in (True, False)
       # titles wider than their numbers, set left or centred, stand over no column's edge
       if not (index and justify in ("left", "center"))},
}


@pytest.mark.parametrize("case", TITLED_PLACES)
def test_titles_are_read_by_their_places_only_where_a_column_has_none(standard, messages,
                                                                     tmp_path, case):
    write, titles = TITLED_PLACES[case]
    run = measured_run()
    filler = np.arange(len(run["time"])) + 0.5
    frame = pd.DataFrame({t: run[quantity_of(t)] if quantity_of(t) else filler for t in titles})
    path = tmp_path / "lab run.txt"
    write(frame, path)
    good = write_text(tmp_path / "good.csv", measured_run(seed=1))
    tgdata, _ = standard.ImportTGData([good, str(path), good])
    assert_file_reads_back(tgdata, 1, run)
    assert messages() == []


def test_mass_change_is_rescaled_by_the_sample_mass(standard, messages, tmp_path):
    run = measured_run()
    change = run["loss"] - 100.0  # mg lost since the start, 0 at the first row
    path = tmp_path / "change.csv"
    write_text(path, {**run, "loss": change})
    with open(path, "a", encoding="latin-1") as f:
        f.write("# SAMPLE MASS /mg:, 12.5 ,mg\n")
    tgdata, _ = standard.ImportTGData([str(path)] * 3)
    assert_file_reads_back(tgdata, 0, run, mass=(change + 12.5) / 12.5 * 100)
    assert messages() == []


FIXED_FORMS = {
    "comma table": lambda p, r: write_fixed_text(
        p / "run.2024.csv", r, "", 35, {"temp": 0, "time": 1, "loss": 3}),
    "comma table, upper case": lambda p, r: write_fixed_text(
        p / "RUN.CSV", r, "", 35, {"temp": 0, "time": 1, "loss": 3}),
    "Filename layout": lambda p, r: write_fixed_text(
        p / "run.txt", r, "Filename #FILE", 85, {"time": 0, "temp": 1, "loss": 3}),
    "EXPORTTYPE layout": lambda p, r: write_fixed_text(
        p / "run.TXT", r, "EXPORTTYPE", 35, {"temp": 0, "time": 1, "loss": 2}),
    "#FILE layout": lambda p, r: write_fixed_text(
        p / "run.txt", r, "#FILE", 30, {"temp": 0, "time": 1, "loss": 2}),
    "xlsx workbook": lambda p, r: write_xlsx(p / "run.xlsx", [[["cover"]], fixed_sheet_rows(r)]),
    "xls workbook": lambda p, r: write_xls(p / "run.Xls", [[["cover"]], fixed_sheet_rows(r)]),
}


@pytest.mark.parametrize("form", FIXED_FORMS)
def test_every_fixed_layout_reads_back_what_was_written(fixed, messages, tmp_path, form):
    runs = [measured_run(rows=50, seed=i) for i in range(3)]
    paths = []
    for i, run in enumerate(runs):
        (tmp_path / f"d.{i}").mkdir()
        paths.append(FIXED_FORMS[form](tmp_path / f"d.{i}", run))
    tgdata, _ = fixed.ImportTGData(",".join(paths))
    assert len(tgdata) == 12 and messages() == []
    for i, run in enumerate(runs):
        assert_file_reads_back(tgdata, i, run)


def test_fixed_layout_with_mass_change_and_sample_mass(fixed, messages, tmp_path):
    run = measured_run()
    change = (run["loss"] - 100.0) / 10
    path = write_fixed_text(tmp_path / "run.txt", {**run, "loss": change}, "#FILE", 30,
                            {"temp": 0, "time": 1, "loss": 2}, sample_mass=3.2)
    tgdata, _ = fixed.ImportTGData([path] * 3)
    assert_file_reads_back(tgdata, 1, run, mass=(change + 3.2) / 3.2 * 100)
    assert messages() == []


@pytest.mark.parametrize("rows", [2, 7, 129, 2481, 20000])
def test_heating_rate_over_any_number_of_rows(standard, messages, tmp_path, rows):
    run = measured_run(rows=rows, seed=rows)
    tgdata, _ = standard.ImportTGData([write_text(tmp_path / "r.csv", run)] * 3)
    assert_file_reads_back(tgdata, 2, run)


# A flag equal to 1 as the interpreter compares (`flag == 1` true in an `if`) is the standard
# format; any other value is the fixed one, an array of several values or of none among them.
STANDARD_FLAGS = [1, 1.0, True, np.int64(1), np.uint8(1), np.float32(1.0), np.bool_(True),
                  np.array(1), np.array([1]), np.array([[1.0]]), Fraction(1), complex(1)]
FIXED_FLAGS = [2, 7, 0, False, "1", None, [1], np.float64(1.5), np.array(2), np.array([1, 2]),
               np.array([1, 1]), np.array([]), np.array(["1"]), np.array([[1, 1]])]


def test_flag_selects_the_reader(tool, messages, tmp_path):
    run = measured_run()
    standard_file = write_text(tmp_path / "standard.txt", run)
    fixed_file = write_fixed_text(tmp_path / "fixed.txt", run, "#FILE", 30,
                                  {"temp": 0, "time": 1, "loss": 2})
    cases = [(f, standard_file, fixed_file) for f in STANDARD_FLAGS]
    cases += [(f, fixed_file, standard_file) for f in FIXED_FLAGS]
    for flag, readable, unreadable in cases:
        tool.flag = flag
        with warnings.catch_warnings(record=True) as warned:  # numpy's words reach nobody
            warnings.simplefilter("always")
            tgdata, _ = tool.ImportTGData([readable] * 3)
            assert_file_reads_back(tgdata, 2, run)
            _testing.reset()
            tgdata, _ = tool.ImportTGData([readable, unreadable, readable])
        assert len(tgdata) == 4 and messages()[-1] == f"read {unreadable} error", repr(flag)
        assert [str(w.message) for w in warned] == [], repr(flag)


def test_the_samples_are_standard_runs_at_5_10_and_20_k_per_minute(standard, messages, samples):
    assert [p.rsplit("/", 1)[-1] for p in samples] == ["Caoh2-05.txt", "Caoh2-10.csv",
                                                        "Caoh2-20.xlsx"]
    tgdata, _ = standard.ImportTGData(samples)
    assert messages() == []
    for i, beta in enumerate((5, 10, 20)):
        T_k, G, rate, t = tgdata[4 * i:4 * i + 4]
        assert rate == pytest.approx(beta, rel=1e-6)
        assert t[0] == 0 and np.all(np.diff(t) > 0) and np.all(np.diff(T_k) > 0)
        assert G[0] == 100 and 100 - G[-1] == pytest.approx(24.3, abs=0.01)
        lost = T_k[np.argmax(G < 100 - 0.01 * 24.3)], T_k[np.argmax(G < 100 - 0.99 * 24.3)]
        assert 300 + 273.15 < lost[0] < lost[1] < 600 + 273.15


# ---- failures -------------------------------------------------------------------------------


def text_file(text, name="bad.txt"):
    def make(folder):
        (folder / name).write_text(text, encoding="utf-8")
        return str(folder / name)

    return make


def gone(name):
    """A file that was there when it was added and is gone now: deleted, or its stick pulled."""
    def make(folder):
        path = folder / "stick" / name
        path.parent.mkdir()
        path.write_bytes(b"")
        path.unlink()
        path.parent.rmdir()
        return str(path)

    return make


def folder(name):
    def make(parent):
        (parent / name).mkdir()
        return str(parent / name)

    return make


ROWS = "1,30,100\n2,40,99\n3,50,98\n"
STANDARD_FAILURES = {
    "no loss keyword": (text_file("Time,Temp,Mass\n" + ROWS), []),
    "a keyword twice": (text_file("Temp,Time,Temp loss,x\n" + ROWS), []),
    "one data row": (text_file("Time,Temp,loss\n1,30,100\n"), []),
    "no data rows": (text_file("Time,Temp,loss\n"), []),
    "text in a row": (text_file("Time,Temp,loss\n1,30,100\n2,forty,99\n"), []),
    "rows of unequal length": (text_file("Time,Temp,loss\n1,30,100\n2,40\n"), []),
    "decimal commas": (text_file("Time;Temp;loss\n1,5;30,5;100\n2,5;40,5;99\n"), []),
    "mass change without a sample mass": (text_file("Time,Temp,loss\n0,30,0\n1,40,-0.1\n"), []),
    "a sample mass of 0": (text_file("Time,Temp,loss\n0,30,0\n1,40,-0.1\n#SAMPLE MASS:,0\n"), []),
    "a sample mass that is text": (
        text_file("Time,Temp,loss\n0,30,0\n1,40,-0.1\n#SAMPLE MASS:,twelve\n"), []),
    "unknown extension": (text_file("Time,Temp,loss\n" + ROWS, "run.dat"), ["Incorrect format"]),
    "a fourth workbook column": (lambda p: write_xlsx(
        p / "bad.xlsx", [[["Time", "Temp", "loss", "Remark"], [1, 30, 100, "x"], [2, 40, 99, ""]]]),
        []),
    "a workbook title that is a number": (lambda p: write_xls(
        p / "bad.xls", [[["Time", "Temp", 5], [1, 30, 100], [2, 40, 99]]]), []),
    "text in a workbook cell": (lambda p: write_xlsx(
        p / "bad.xlsx", [[["Time", "Temp", "loss"], [1, 30, 100], [2, "hot", 99]]]), []),
    "not a workbook": (text_file("Time,Temp,loss\n" + ROWS, "bad.xlsx"), []),
    "a missing file": (lambda p: str(p / "missing.csv"), []),
}


FIXED_FAILURES = {
    "a text file without a marker": (text_file("Time,Temp,loss\n" + ROWS, "run.txt"),
                                     ["{path} not belong to fixed file pattern"]),
    "another extension": (text_file(ROWS, "run.dat"), []),
    "a comma table of 36 lines": (text_file("h\n" * 35 + "1,2,3,4\n", "run.csv"), []),
    "a workbook with one sheet": (lambda p: write_xlsx(p / "one.xlsx", [fixed_sheet_rows(
        measured_run())]), []),
    "a second sheet titled Temp(°C)": (lambda p: write_xls(p / "bad.xls", [[["c"]], [
        ["s"], ["d"], ["Temp(°C)", "min", "%"], [30, 1, 100], [40, 2, 99]]]), []),
}


@pytest.mark.parametrize("flag, case", [(1, c) for c in STANDARD_FAILURES]
                         + [(2, c) for c in FIXED_FAILURES])
def test_a_bad_file_stops_the_import_with_its_message(tool, messages, capsys, tmp_path, flag,
                                                      case):
    tool.flag = flag
    make_bad, notices = (STANDARD_FAILURES if flag == 1 else FIXED_FAILURES)[case]
    good = (write_text(tmp_path / "good.csv", measured_run()) if flag == 1 else
            write_fixed_text(tmp_path / "good.txt", measured_run(), "#FILE", 30,
                             {"temp": 0, "time": 1, "loss": 2}))
    bad = make_bad(tmp_path)
    never_opened = str(tmp_path / "never opened.csv")
    tgdata, n = tool.ImportTGData([good, bad, never_opened])
    assert len(tgdata) == 4 and n == 4
    assert messages() == [m.format(path=bad) for m in notices] + [f"read {bad} error"]
    assert bad in capsys.readouterr().out  # why it failed goes to standard output

    _testing.reset()
    with pytest.raises(ValueError, match="read .* error"):
        tool.ImportTGData([bad, good, good])
    assert messages() == [m.format(path=bad) for m in notices] + [f"read {bad} error"]


# Why a file cannot be read, as the user is told: the line of a text file and the row of a sheet
# as an editor and a spreadsheet number them, and what stands there.
ONE_SHEET = ("it is not a workbook of the fixed format, which holds its run on a second sheet: it "
             "has only 1 sheet")
UNREADABLE = {
    "a field missing": (1, text_file("Time,Temp,loss\r\n1,30,100\r\n\r\n# paused\r\n2,40\r\n"),
                        "line 5 holds 2 fields, the lines above it 3"),
    "a field more": (2, text_file("#FILE\n" + "h\n" * 29 + "1 2 3\n\t\n4 5 6 7\n"),
                     "line 33 holds 4 fields, the lines above it 3"),
    "decimal commas": (1, text_file("Time;Temp;loss\n0,00000;28,129;100\n"),
                       "line 2 holds '00000;28', which is not a number"),
    "text in a row": (1, text_file("Time,Temp,loss\n1,30,100\n# a note\n2,forty,99\n"),
                      "line 4 holds 'forty', which is not a number"),
    "separators after every row": (1, text_file("Time,Temp,loss,\n1,30,100,\n2,40,99,\n"),
                                   "line 2 holds an empty field, which is not a number"),
    "a comma table": (2, text_file("h\n" * 35 + "1,2,3,4\n1,2,x3,4\n", "run.csv"),
                      "line 37 holds 'x3', which is not a number"),
    # The first data line is the odd one when the lines below it agree.
    "a field missing on the first row": (1, text_file("Time,Temp,loss\n1,30\n2,40,99\n3,50,98\n"),
                                         "line 2 holds 2 fields, the lines below it 3"),
    "a field more on the first row": (
        2, text_file("#FILE\n" + "h\n" * 29 + "\n1 2 3 4\n4 5 6\n7 8 9\n"),
        "line 32 holds 4 fields, the lines below it 3"),
    # A file gone since it was added, or a folder in its place, whichever reader reads it.
    **{f"{name} gone, flag {flag}": (flag, gone(name), "it cannot be opened")
       for flag in (1, 2) for name in ("run.txt", "run.csv", "run.xlsx", "run.xls")},
    "a folder in place of a comma table": (2, folder("run.csv"), "it cannot be opened"),
    "a folder in place of a workbook": (1, folder("run.xlsx"), "it cannot be opened"),
    "text in a workbook cell": (1, lambda p: write_xlsx(
        p / "bad.xlsx", [[["Time", "Temp", "loss"], [1, 30, 100], [2, "hot", 99]]]),
        "row 3 of column 'Temp' holds 'hot', not a number"),
    "text in a fixed workbook cell": (2, lambda p: write_xls(p / "bad.xls", [[["c"]], [
        ["s"], ["d"], ["°C", "min", "%"], [30, 1, 100], [40, 2, "lost"]]]),
        "row 5 of column '%' holds 'lost', not a number"),
    "one sheet of the fixed format, .xlsx": (2, lambda p: write_xlsx(
        p / "one.xlsx", [fixed_sheet_rows(measured_run())]), ONE_SHEET),
    "one sheet of the fixed format, .xls": (2, lambda p: write_xls(
        p / "one.xls", [fixed_sheet_rows(measured_run())]), ONE_SHEET),
}


@pytest.mark.parametrize("case", UNREADABLE)
def test_a_bad_file_is_told_by_the_line_or_row_the_user_finds(tool, messages, tmp_path, case):
    tool.flag, make_bad, why = UNREADABLE[case]
    bad = make_bad(tmp_path)
    with pytest.raises(ValueError) as raised:
        tool.ImportTGData([bad, bad, bad])
    assert str(raised.value) == f"read {bad} error: {why}"


def text_rows(run, separator, order=("time", "temp", "loss"), lead="", tail=""):
    """Rows of `run`'s columns in `order`, a filler of 7.5 where it holds None."""
    return [lead + separator.join(repr(float(run[k][i])) if k else "7.5" for k in order) + tail
            for i in range(len(run["time"]))]


def lines_file(name, lines, encoding="utf-8", mark="", newline="\n"):
    """A text file of `lines` in `encoding`, after `mark` (a byte-order mark, say)."""
    def make(folder):
        (folder / name).write_bytes((mark + newline.join(lines) + newline).encode(encoding))
        return str(folder / name)

    return make


def blank_among(rows, blank, at=5):
    return rows[:at] + [blank] + rows[at:]


FIXED_HEAD = ["#FILE: run"] + [f"header line {k}" for k in range(2, 31)]
FIXED_ORDER = ("temp", "time", "loss")
COMMA_TABLE_ORDER = ("temp", "time", None, "loss")
RUN = measured_run()
# Lines of blanks or tabs, byte-order marks and encodings, in every text reader: a file that holds
# its run reads it back (None), any other is told why, by the line an editor shows.
LINES_AND_ENCODINGS = {
    "a line of blanks and tabs among comma rows": (
        1, lines_file("run.csv", ["Time,Temp,loss"] + blank_among(text_rows(RUN, ","), " \t ")),
        None),
    "a line of a tab among semicolon rows, CRLF": (
        1, lines_file("run.txt", ["Time;Temp;loss"] + blank_among(text_rows(RUN, ";"), "\t"),
                      newline="\r\n"), None),
    "a line of blanks among blank-parted rows": (
        1, lines_file("run.txt", ["Time Temp loss"] + blank_among(text_rows(RUN, " "), "   ")),
        None),
    "a line of blanks, then a field that is no number": (
        1, lines_file("run.csv", ["Time,Temp,loss", "1,30,100", "  ", "", "2,40,x"]),
        "line 5 holds 'x', which is not a number"),
    "a line of blanks among the rows of a comma table": (
        2, lines_file("run.csv", ["h"] * 35 + blank_among(
            text_rows(RUN, ",", COMMA_TABLE_ORDER), "  ")), None),
    "a line of blanks among the rows of a #FILE table": (
        2, lines_file("run.txt",
                      FIXED_HEAD + blank_among(text_rows(RUN, "\t", FIXED_ORDER), " \t")), None),
    "a byte-order mark before blank-parted titles over four columns": (
        1, lines_file("run.txt", ["    Time/min    Temp/C    loss/%     HF/mW"]
                      + text_rows(RUN, "    ", lead="    ", tail="    0.5"), mark="\ufeff"),
        None),
    "a byte-order mark before the marker": (
        2, lines_file("run.txt", FIXED_HEAD + text_rows(RUN, "\t", FIXED_ORDER), mark="\ufeff"),
        None),
    "a UTF-8 °C in a row": (
        1, lines_file("run.csv", ["Time,Temp,loss", "°C,30,100", "2,40,99"]),
        "line 2 holds '°C', which is not a number"),
    "a latin-1 °C in a row": (
        1, lines_file("run.csv", ["Time,Temp,loss", "°C,30,100", "2,40,99"], "latin-1"),
        "line 2 holds '°C', which is not a number"),
    **{f"{kind} in {order}": (
        flag, lines_file(name, lines, encoding, "\ufeff", "\r\n"),
        'it is a UTF-16 text file, as a spreadsheet saves "Unicode text"; save it as UTF-8 text')
       for order, encoding in (("UTF-16LE", "utf-16-le"), ("UTF-16BE", "utf-16-be"))
       for kind, flag, name, lines in (
           ("a spreadsheet's Unicode text", 1, "run.txt",
            ["Time\tTemp\tloss"] + text_rows(RUN, "\t")),
           ("a #FILE table", 2, "run.txt", FIXED_HEAD + text_rows(RUN, "\t", FIXED_ORDER)),
           ("a comma table", 2, "run.csv", ["h"] * 35 + text_rows(RUN, ",", COMMA_TABLE_ORDER)))},
}


@pytest.mark.parametrize("case", LINES_AND_ENCODINGS)
def test_blank_lines_and_encodings_change_no_reading(tool, messages, tmp_path, case):
    tool.flag, make, why = LINES_AND_ENCODINGS[case]
    path = make(tmp_path)
    if why is None:
        tgdata, _ = tool.ImportTGData([path] * 3)
        assert_file_reads_back(tgdata, 2, RUN)
        assert messages() == []
        return
    with pytest.raises(ValueError) as raised:
        tool.ImportTGData([path] * 3)
    assert str(raised.value) == f"read {path} error: {why}"


def lines_with(titles, separator, order, lead="", tail=""):
    return [titles] + text_rows(RUN, separator, order, lead, tail)


def fewer_tab_titles(titles, fields, joined=False):
    """Why tab titles fewer than the fields are refused: a tab missing between two quantities that
    one title names (`joined`), else a column without a title."""
    shown = ", ".join(f"'{t}'" for t in titles)
    missing = ("; put a tab between every two titles" if joined else
               ", so a column has no title; give every column one, with a tab between every two "
               "titles")
    return (f"its tabs part its title line into {len(titles)} titles ({shown}), and its rows "
            f"hold {fields} fields{missing}")


def read_between_good_runs(standard, messages, tmp_path, lines, why):
    """The file of `lines` read as the middle of three: back as written (`why` None), or refused
    with `why` as its message."""
    path = lines_file("lab run.txt", lines)(tmp_path)
    assert_read_between_good_runs(standard, messages, tmp_path, path, RUN, why)


FOUR = ("time", "temp", "loss", None)
# A tab parts two titles only where it stands between them; an empty title at a tab stands for a
# column only where the rows have a field of their own there (pandas' index), never where every
# line begins with a tab or every title and field ends with one. Each file is read from its
# titled columns (None), or refused with what its tabs made of its titles.
TAB_TITLES = {
    "a stray tab after titles parted by two blanks": (
        lines_with("Time  Temp  loss  HF\t", "  ", FOUR), None),
    "a stray tab after titles parted by a blank": (
        lines_with("Time Temp loss DTG\t", " ", FOUR), None),
    "a stray tab before the titles": (
        lines_with("\tTime  Temp  loss  HF", "  ", FOUR), None),
    "a tab inside, and one after the last title, over three fields": (
        lines_with("Time\tTemp loss\t", " ", ("time", "temp", "loss")), None),
    "pandas' tab table with its index, a comment line below its titles": (
        ["\tTime (min)\tTemperature (°C)\tMass loss (%)", "# sample 3"]
        + [f"{i}\t{row}" for i, row in enumerate(text_rows(RUN, "\t"))], None),
    "a tab after every title and every field": (
        lines_with("Time\tTemp\tloss\t", "\t", ("time", "temp", "loss"), tail="\t"), None),
    "every line begins with a tab": (
        lines_with("\tTime\tTemp\tloss", "\t", FOUR, lead="\t"),
        fewer_tab_titles(["Time", "Temp", "loss"], 4)),
    "a tab after every title and field, over an untitled first column": (
        lines_with("Time\tTemp\tloss\t", "\t", (None, "time", "temp", "loss"), tail="\t"),
        fewer_tab_titles(["Time", "Temp", "loss"], 4)),
    "two tabs in a row over rows that their tabs part otherwise": (
        ["Time [min]\t\ttemp/C HF\t loss\t"] + [
            f"{t!r} {T!r}\t0.05  {G!r}" for t, T, G in zip(RUN["time"], RUN["temp"], RUN["loss"])],
        fewer_tab_titles(["Time [min]", "temp/C HF", "loss"], 4)),
    "one tab among blank-parted titles over four fields": (
        lines_with("Index\tTime Temp loss", " ", (None, "time", "temp", "loss")),
        fewer_tab_titles(["Index", "Time Temp loss"], 4, joined=True)),
}


@pytest.mark.parametrize("case", TAB_TITLES)
def test_tabs_part_titles_only_between_two_of_them(standard, messages, tmp_path, case):
    read_between_good_runs(standard, messages, tmp_path, *TAB_TITLES[case])


def pandas_lines(write, titles, index=True):
    """The lines pandas writes for `titles` over the run, a counter where a title names nothing."""
    filler = np.arange(len(RUN["time"])) + 0.5
    frame = pd.DataFrame({t: RUN[quantity_of(t)] if quantity_of(t) else filler for t in titles})
    text = frame.to_csv(sep="\t", index=index) if write == "tab" else frame.to_string(index=index)
    return text.rstrip("\n").split("\n")


def at_ends(lines, before="", after_titles="", after_rows="", first_row_only=False):
    rows = [r + after_rows if (k == 0 or not first_row_only) else r
            for k, r in enumerate(lines[1:])]
    return [before + lines[0] + after_titles] + [before + r for r in rows]


def tabs_at_stops(lines, stop):
    """Every run of two blanks or more that reaches a tab stop turned into a tab, as an editor's
    spaces-to-tabs does."""
    def turned(line):
        out, run = "", ""
        for column, c in enumerate(line, 1):
            if c != " ":
                out, run = out + run + c, ""
                continue
            run += " "
            if column % stop == 0:
                out, run = out + ("\t" if len(run) > 1 else " "), ""
        return out + run
    return [turned(line) for line in lines]


COUNTED_ROWS = [f"{i}\t{row}" for i, row in enumerate(text_rows(RUN, "\t"))]
ALIGNED = pandas_lines("aligned", ["Time (min)", "Temp/C", "loss/%"])
# Blanks and tabs after a line's last title or field, and a tab before every line, part nothing
# and count no place, on the title line and the rows alike: each file reads as it does without
# them, from its titled columns (None), or is refused in words of what its file holds. Titles that
# a tab at a line's end would shift onto other columns are refused, and so is an aligned table
# whose blanks an editor turned into tabs where its titles then stand over no column.
LINE_ENDS = {
    "pandas' tab table with its index, a tab after its last title": (
        at_ends(pandas_lines("tab", ["Time", "Temp", "loss"]), after_titles="\t"), None),
    "an untitled first column, a tab after every row": (
        at_ends(["\tTime/min\tTemp/C\tloss/%"] + COUNTED_ROWS, after_rows="\t"), None),
    "an untitled first column, a tab after the first row alone": (
        at_ends(["\tTime/min\tTemp/C\tloss/%"] + COUNTED_ROWS, after_rows="\t",
                first_row_only=True), None),
    "a spreadsheet's empty columns after the titles alone": (
        at_ends(lines_with("Time\tTemp\tloss", "\t", ("time", "temp", "loss")),
                after_titles="\t\t"), None),
    "a spreadsheet's empty columns after the rows alone": (
        at_ends(lines_with("Time\tTemp\tloss", "\t", ("time", "temp", "loss")),
                after_rows="\t\t"), None),
    "pandas' tab table with its index, a tab before every line": (
        at_ends(pandas_lines("tab", ["Time (min)", "Temp/C", "loss/%"]), before="\t"), None),
    "pandas' aligned table with its index, a tab after every line": (
        at_ends(ALIGNED, after_titles="\t", after_rows="\t"), None),
    "pandas' aligned table with its index, a tab after every row": (
        at_ends(ALIGNED, after_rows="\t"), None),
    "pandas' aligned table with its index, a tab before every line": (
        at_ends(ALIGNED, before="\t"), None),
    "pandas' aligned table with its index, blanks after every line": (
        at_ends(ALIGNED, after_titles="   ", after_rows="  "), None),
    "titles between the columns of an f-string table, a tab after every row": (
        at_ends(["  ".join(f"{t:>12}" for t in ("Time", "Temp", "loss", "DTG"))] + [
            "  ".join(f"{v:<12.10g}" for v in (t, T, G, 0.5))
            for t, T, G in zip(RUN["time"], RUN["temp"], RUN["loss"])], after_rows="\t"), None),
    "three tab titles and a tab after them, over a counter": (
        at_ends(["Time\tTemp\tloss"] + COUNTED_ROWS, after_titles="\t"),
        fewer_tab_titles(["Time", "Temp", "loss"], 4)),
    "three tab titles over a counter, a tab before every line": (
        at_ends(["Time\tTemp\tloss"] + COUNTED_ROWS, before="\t", after_titles="\t"),
        fewer_tab_titles(["Time", "Temp", "loss"], 4)),
    "pandas' aligned table with its index, blanks turned into tabs at stops of 4": (
        tabs_at_stops(pandas_lines("aligned", ["Time (min)", "Temperature (C)", "loss/%"]), 4),
        fewer_tab_titles(["Time (min)", "Temperature (C)", "loss/%"], 4)),
    "numpy's fixed-width table over a counter, blanks turned into tabs at stops of 8": (
        tabs_at_stops(["# Time (min) Temp/C loss/%"] + [
            "".join(f"{v:10.4f}" for v in (i, t, T, G))
            for i, (t, T, G) in enumerate(zip(RUN["time"], RUN["temp"], RUN["loss"]))], 8),
        "its rows hold tabs among the blanks between their fields, as blanks turned into tabs "
        "leave them, so its titles cannot be lined up with its 4 fields; write it with blanks "
        "alone, or with one tab between every two fields and titles"),
}


@pytest.mark.parametrize("case", LINE_ENDS)
def test_what_stands_at_the_ends_of_lines_parts_nothing(standard, messages, tmp_path, case):
    read_between_good_runs(standard, messages, tmp_path, *LINE_ENDS[case])


def counted_rows(write):
    """Rows of a counter and the run, each written by `write` from (counter, time, temp, mass)."""
    return [write(i, t, T, G)
            for i, (t, T, G) in enumerate(zip(RUN["time"], RUN["temp"], RUN["loss"]))]


# Titles written for the three quantities alone over rows that number themselves in a first
# column: however the titles stand, no reading lines them up with the fields but by accident, so
# each is refused, never read from the counter.
UNTITLED_COUNTERS = {
    "a unit alone fills the counter's place in the count": (
        ["# Time (min) Temp/C loss/%"] + counted_rows(lambda i, t, T, G: f"{i} {t:g} {T:g} {G:g}"),
        "its rows hold 4 fields, and its title line parts into as many titles only where "
        "'(min)' is one of them; give every column a title, or part the titles by tabs"),
    "f-string titles over the first three columns, the last one bare": (
        [" ".join(f"{t:<10}" for t in ("Time", "Temp", "loss"))]
        + counted_rows(lambda *v: " ".join(f"{x:<10.8g}" for x in v)),
        LAST_UNTITLED),
    "blanks turned into tabs leave an empty title between two": (
        tabs_at_stops(["  ".join(f"{t:^12}" for t in ("Time", "Temp", "loss"))]
                      + counted_rows(lambda *v: "  ".join(f"{x:<12.8g}" for x in v)), 8),
        fewer_tab_titles(["Time", "Temp", "loss"], 4)),
}


@pytest.mark.parametrize("case", UNTITLED_COUNTERS)
def test_titles_that_line_up_only_by_accident_are_refused(standard, messages, tmp_path, case):
    read_between_good_runs(standard, messages, tmp_path, *UNTITLED_COUNTERS[case])


# A refusal quotes titles as the file holds them, and names the column that it took the mass from;
# a latin-1 title of letters beyond ASCII alone is a title, and its column is not read.
TITLES_AS_HELD = {
    "a latin-1 title quoted as the file holds it": (
        "latin-1", lines_with("Time (min)\tTemperature [°C]\tloss (%)", "\t",
                              (None, "time", "temp", "loss")),
        fewer_tab_titles(["Time (min)", "Temperature [°C]", "loss (%)"], 4)),
    "a mass loss rate titled before the mass loss": (
        "utf-8", ["Time (min),Temp (°C),Mass loss rate (%/min),Mass loss (%)"] + [
            f"{t!r},{T!r},0.0,{G!r}" for t, T, G in zip(RUN["time"], RUN["temp"], RUN["loss"])],
        "its mass column (column 3 'Mass loss rate (%/min)') starts near 0, and it has no SAMPLE "
        "MASS line to give it in % of the sample"),
    "a latin-1 title of a letter beyond ASCII before the three": (
        "latin-1", pandas_lines("aligned", ["é", "Temp (°C)", "Time", "loss"], index=False),
        None),
    "a latin-1 title of µ after the three": (
        "latin-1", lines_with("Time Temp loss µ", " ", ("time", "temp", "loss", None)), None),
}


@pytest.mark.parametrize("case", TITLES_AS_HELD)
def test_titles_are_read_and_quoted_as_the_file_holds_them(tool, messages, tmp_path, case):
    tool.flag = 1
    encoding, lines, why = TITLES_AS_HELD[case]
    path = lines_file("lab run.txt", lines, encoding)(tmp_path)
    if why is None:
        tgdata, _ = tool.ImportTGData([path] * 3)
        assert_file_reads_back(tgdata, 2, RUN)
        return
    with pytest.raises(ValueError) as raised:
        tool.ImportTGData([path] * 3)
    assert str(raised.value) == f"read {path} error: {why}"


@pytest.mark.parametrize("name", ["run.csv.gz", "run.txt.bz2", "run.txt.xz"])
def test_a_text_file_is_read_once_as_it_stands(standard, messages, tmp_path, name):
    """numpy parses the bytes already read: a plain text run whose name ends as a compressed
    file's does is read as its text."""
    path = lines_file(name, lines_with("Time,Temp,loss", ",", ("time", "temp", "loss")))(tmp_path)
    tgdata, _ = standard.ImportTGData([path] * 3)
    assert_file_reads_back(tgdata, 2, RUN)
    assert messages() == []


@pytest.mark.parametrize("separator", [",", "\t", " "])
def test_reading_a_text_file_holds_no_copy_of_its_lines(standard, messages, tmp_path, separator):
    """numpy reads the rows from the file itself: at its peak, the import holds little more than
    the runs it returns, and no text of each line on the way."""
    rows = 100_000
    time = np.arange(rows) * 0.001
    path = tmp_path / "long run.txt"
    np.savetxt(path, np.column_stack([time, 30 + 10 * time, 100 - time / 1000]), fmt="%.6f",
               delimiter=separator, header=separator.join(["Time", "Temp", "loss"]), comments="")
    standard.ImportTGData([str(path)] * 3)  # whatever is loaded once is not counted
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        tgdata, _ = standard.ImportTGData([str(path)] * 3)
        held, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert len(tgdata) == 12 and messages() == []
    assert peak - held < (held - before) / 4


@pytest.mark.parametrize("names, count", [("", 1), ("a.csv,b.csv", 2), (["a.csv", "b.csv"], 2),
                                          ([], 0)])
def test_fewer_than_three_names_raise_before_any_file_is_opened(standard, messages, names, count):
    with pytest.raises(Exception) as raised:
        standard.ImportTGData(names)
    assert type(raised.value) is Exception and str(raised.value) == TOO_FEW.format(count)
    assert messages() == []


def test_a_trailing_comma_is_a_third_name(standard, messages, tmp_path):
    path = write_text(tmp_path / "r.csv", measured_run())
    tgdata, _ = standard.ImportTGData(f"{path},{path},")
    assert len(tgdata) == 8 and messages() == ["Incorrect format", "read  error"]


def test_stalled_time_gives_a_heating_rate_that_is_no_number(standard, messages, tmp_path):
    run = measured_run()
    run["time"][5] = run["time"][4]
    tgdata, _ = standard.ImportTGData([write_text(tmp_path / "r.csv", run)] * 3)
    assert not np.isfinite(tgdata[2]) and messages() == []


@pytest.mark.parametrize("names", [5, None, [1, 2, 3], b"a,b,c", ["a.csv", None, "b.csv"]])
def test_names_of_the_wrong_type_raise(tool, names):
    for method in (tool.ImportTGData, tool.ImportTGData1, tool.ImportTGData2):
        with pytest.raises(TypeError):
            method(names)


# ---- smoothing ------------------------------------------------------------------------------


def test_moving_average_keeps_its_divisor_at_the_ends(tool):
    x, y = np.arange(12.0), np.arange(1.0, 13.0)
    xs, averaged = tool.slfsmooth(x, y, 4, 10)
    assert xs is x
    np.testing.assert_allclose(averaged, [1.5, 2.1, 2.8, 3.6, 4.5, 5.5, 6.5, 7.5, 7.2, 6.8, 6.3,
                                          5.7], rtol=1e-12)
    np.testing.assert_allclose(tool.slfsmooth(x, y, option=4, para=1)[1], y)
    noisy = np.random.default_rng(3).normal(size=50)
    for n in (2, 3, 10, 50):
        np.testing.assert_allclose(tool.slfsmooth(x, noisy, 4, n)[1],
                                   np.convolve(noisy, np.ones(n) / n, mode="same"), atol=1e-12)


def test_spline_option_calls_the_companion_module_once_with_lam(tool, monkeypatch):
    import Kinvera

    calls = []

    def make_smoothing_spline(px, py, **keywords):
        calls.append((px, py, keywords))
        return lambda at: calls.append(at) or np.asarray(at) * 2

    monkeypatch.setattr(Kinvera, "make_smoothing_spline", make_smoothing_spline)
    x, y = np.arange(12.0), np.arange(1.0, 13.0)
    xs, smoothed = tool.slfsmooth(x, y, option=1, para=0.0008)
    assert xs is x and len(calls) == 2
    assert calls[0][0] is x and calls[0][1] is y and calls[0][2] == {"lam": 0.0008}
    assert calls[1] is x
    np.testing.assert_array_equal(smoothed, 2 * x)


# ---- series ---------------------------------------------------------------------------------


def tgdata_of(*runs):
    """TGData built by hand: T in K, mass, mean heating rate, time."""
    data = []
    for run in runs:
        T_k = np.asarray(run["temp"], float) + 273.15
        t = np.asarray(run["time"], float)
        data += [T_k, np.asarray(run["loss"], float), float(np.mean(np.diff(T_k) / np.diff(t))), t]
    return data


def conversion(G):
    return (np.max(G) - G) / (np.max(G) - np.min(G)) * 100


def test_mass_and_conversion_series(tool):
    runs = [measured_run(seed=s) for s in range(3)]
    runs.append({"time": [0, 1, 2], "temp": [30, 40, 50], "loss": [100, 90, 80]})
    runs.append({"time": [0, 1, 2], "temp": [30, 40, 50], "loss": [95, 100, 97]})
    data = tgdata_of(*runs)
    for option, x_entry in ((1, 3), (2, 0), (3, 3)):
        xs, ys = tool.slfplot_Mass(TGData=data, n_eachfile=4, option=option)
        assert all(x is data[4 * i + x_entry] for i, x in enumerate(xs))
        assert all(y is data[4 * i + 1] for i, y in enumerate(ys))
        xs, ys = tool.slfplot_MassConv(TGData=data, n_eachfile=4, option=option)
        assert all(x is data[4 * i + x_entry] for i, x in enumerate(xs))
        for i, y in enumerate(ys):
            np.testing.assert_array_equal(y, conversion(data[4 * i + 1]))
    np.testing.assert_array_equal(ys[3], [0, 50, 100])
    np.testing.assert_array_equal(ys[4], [100, 0, 60])
    assert tool.slfplot_Mass(TGData=[], n_eachfile=4, option=1) == [[], []]
    assert tool.slfplot_MassConv(TGData=[], n_eachfile=4, option=2) == [[], []]


def test_conversion_of_a_mass_that_never_changes_is_no_number(tool):
    xs, ys = tool.slfplot_MassConv(TGData=tgdata_of(
        {"time": [0, 1, 2], "temp": [30, 40, 50], "loss": [100, 100, 100]}), n_eachfile=4, option=1)
    assert np.isnan(ys[0]).all()


def test_conversion_rate_series_over_advancing_time(tool):
    runs = [measured_run(rows=80, seed=s) for s in range(3)]
    runs[1]["time"][10] = runs[1]["time"][9]  # a stalled clock
    runs[1]["time"][20] = runs[1]["time"][18]  # and one that goes back
    data = tgdata_of(*runs)
    for option in (1, 2, 3):
        xs, ys = tool.slfplot_DMassConv(TGData=data, n_eachfile=4, option=option)
        for i, run in enumerate(runs):
            t, T_k, G = data[4 * i + 3], data[4 * i], data[4 * i + 1]
            keep = np.r_[True, t[1:] > np.maximum.accumulate(t)[:-1]]
            t, T_k, G = t[keep], T_k[keep], G[keep]
            smoothed = make_smoothing_spline(t, G, lam=0.00005)(t)
            rate = np.diff(conversion(smoothed)) / np.diff(t)
            np.testing.assert_allclose(ys[i], rate, rtol=1e-5, atol=1e-6)
            np.testing.assert_array_equal(xs[i], (T_k if option == 2 else t)[:-1])
    assert len(ys[1]) == 80 - 2 - 1


def ramp_rows(T_k, t):
    """The rows of a run's heating ramp: all rows of a strictly rising run, else the rows that
    pass beyond every earlier row at no less than half the run's middle heating rate."""
    if np.all(np.diff(T_k) > 0) and np.all(np.diff(t) > 0):
        return np.arange(len(T_k))
    lo, hi = T_k.min(), T_k.max()
    i = np.argmax(T_k >= lo + 0.25 * (hi - lo))
    j = np.argmax(T_k >= lo + 0.75 * (hi - lo))
    r = (T_k[j] - T_k[i]) / (t[j] - t[i])
    k = np.arange(1, len(T_k))
    beyond = (T_k[1:] > np.maximum.accumulate(T_k)[:-1]) & (t[1:] > np.maximum.accumulate(t)[:-1])
    steady = np.diff(T_k) >= r * np.diff(t) / 2
    return k[beyond & steady]


def expected_level_temperatures(T_k, G, t):
    """Per level, the temperature and rate of the conversion-to-temperature table, by scipy."""
    rows = ramp_rows(T_k, t)
    T_k, G = T_k[rows], G[rows]
    C = conversion(G)
    R = np.diff(C) / np.diff(T_k)
    spline_C, spline_R = CubicSpline(T_k, C), CubicSpline(T_k[:-1], R)
    levels = np.linspace(0.01, 0.99, 99) * 100
    temps = []
    for j, level in enumerate(levels):
        from_sample = j >= 1 and j - 1 < len(T_k) and C[j - 1] <= level
        grid = np.linspace(T_k[j - 1] if from_sample else T_k.min(), T_k.max(), 10000)
        temps.append(grid[np.argmin((spline_C(grid) - level) ** 2)])
    return levels, np.array(temps), spline_R(np.array(temps))


def sigmoid_run(rows, beta, seed, hold=False):
    rng = np.random.default_rng(seed)
    time = np.linspace(0, 600 / beta, rows)
    temp = 30 + beta * time + rng.normal(0, 0.02, rows)
    if hold:  # jitter at the start, an isothermal hold and a little cooling at the end
        temp[:5] = 30 + rng.normal(0, 0.5, 5)
        temp[rows // 2:rows // 2 + 10] = temp[rows // 2]
        temp[-4:] = temp[-5] - np.arange(1, 5)
    mass = 100 - 24 / (1 + np.exp(-(temp - 400) / 20)) + rng.normal(0, 0.01, rows)
    return {"time": time, "temp": temp, "loss": mass}


@pytest.mark.parametrize("rows", [40, 9])  # a short run that heats steadily is used as it is
def test_conversion_to_temperature_matches_scipy(tool, rows):
    runs = [sigmoid_run(400, 5, 0), sigmoid_run(rows, 10, 1), sigmoid_run(300, 20, 2, hold=True)]
    data = tgdata_of(*runs)
    found = tool.slfplot_MassConvtoTemp(data, 4)
    assert [len(entry) for entry in found] == [3, 3, 3, 3]
    for i in range(3):
        levels, temps, rates = expected_level_temperatures(data[4 * i], data[4 * i + 1],
                                                           data[4 * i + 3])
        np.testing.assert_array_equal(found[0][i], levels)
        np.testing.assert_array_equal(found[2][i], levels)
        np.testing.assert_allclose(found[1][i], temps, rtol=1e-13)
        np.testing.assert_allclose(found[3][i], rates, rtol=1e-9, atol=1e-12)
    # TGData stays as read
    np.testing.assert_array_equal(data[8], np.asarray(runs[2]["temp"]) + 273.15)


@pytest.mark.parametrize("broken, why", [
    ({"time": np.arange(12.0), "temp": 30 + np.r_[np.arange(9.0), 8, 8, 9],
      "loss": 100 - np.arange(12.0)}, "test file 2: only 9 of its rows heat steadily; at least 10"),
    ({"time": np.zeros(1), "temp": np.full(1, 30.0), "loss": np.full(1, 100.0)},
     "test file 2: it has 1 row; at least 2 are needed"),
    ({"time": np.arange(20.0), "temp": 30 + np.arange(20.0), "loss": np.full(20, 99.0)},
     "test file 2: it loses no mass, so its conversion is not defined"),
    ({"time": np.arange(20.0), "temp": np.r_[30 + np.arange(19.0), np.nan],
      "loss": 100 - np.arange(20.0)}, "test file 2: row 20 .*not a finite number"),
])
def test_conversion_to_temperature_names_the_file_it_cannot_use(tool, broken, why):
    data = tgdata_of(sigmoid_run(100, 5, 0), broken, sigmoid_run(100, 20, 2))
    with pytest.raises(ValueError, match=why):
        tool.slfplot_MassConvtoTemp(TGData=data, n_eachfile=4)


@pytest.mark.parametrize("method", ["slfplot_Mass", "slfplot_MassConv", "slfplot_DMassConv"])
def test_series_arguments_of_the_wrong_kind(tool, method):
    data = tgdata_of(measured_run())
    series = getattr(tool, method)
    with pytest.raises(TypeError):
        series(TGData=None, n_eachfile=4, option=1)
    with pytest.raises(TypeError):
        series(TGData=data, n_eachfile=None, option=1)
    with pytest.raises(TypeError):
        series(TGData=data, n_eachfile=4)
    with pytest.raises(ValueError, match="option 5"):
        series(TGData=data, n_eachfile=4, option=5)
    with pytest.raises(TypeError):
        tool.slfplot_MassConvtoTemp(TGData=data)
