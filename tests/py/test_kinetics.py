"""The seven kinetic methods, called on the tool's window in the real host.

Expected values come from the closed form of the runs (bench/runs.py: noise-free first-order
decompositions with known E and A) and from the independent numpy/scipy script bench/reference.py.
Figures are examined as pyplot holds them when they are saved or shown (the `drawn` fixture).
"""

import contextlib
import io
import math
import re
import sys
import threading
import time
import warnings
from pathlib import Path

import matplotlib.colors
import matplotlib.pyplot as plt
import numpy as np
import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import reference  # noqa: E402
import runs  # noqa: E402

E_TRUE, LOG10_A_TRUE = 150e3, 11.0


def quiet(call, *args, **kwargs):
    """Runs a method whose minimiser reports to standard output, and warns where it stops at its
    evaluation limit."""
    with contextlib.redirect_stdout(io.StringIO()), warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        return call(*args, **kwargs)


@pytest.fixture(scope="module")
def first_order():
    """Noise-free first-order runs, E = 150 kJ/mol, log10 A = 11 (A per minute), 2,000 rows."""
    return runs.tgdata((5.0, 10.0, 20.0), 2000, E=E_TRUE, log10_A=LOG10_A_TRUE)


def awkward_runs():
    """Four noisy runs out of the order of their heating rates, each with a jittering start and a
    short cooling before the decomposition, so that every method goes through the heating ramp."""
    rng = np.random.default_rng(3)
    data = []
    for beta in (5.0, 20.0, 2.5, 15.0):
        T, G, _, t = runs.first_order_run(beta, 2000)
        T = T.copy()
        T[:40] = T[0] + rng.uniform(-0.05, 0.05, 40)
        T[600:605] -= np.linspace(0.2, 1.0, 5)
        G = G + rng.normal(0, 0.01, G.size)
        data += [T, G, float(np.mean(np.diff(T) / np.diff(t))), t]
    return data


def crossing_tails(share):
    """Three runs whose slowest one loses its last (1 − share) of mass in a second step above the
    end of the faster runs, so that the highest levels give lines that rise with 1/T."""
    data = runs.tgdata((5.0, 10.0, 20.0), 2000)
    alpha = (100 - data[1]) / 60
    late = 1 - np.exp(-(10**8.6 / 5) * runs.temperature_integral(data[0], 150e3))
    data[1] = 100 - 60 * (share * alpha + (1 - share) * late)
    return data


class Drawn(list):
    """The figures saved or shown, each as a dict of what it held."""

    def only(self, file):
        found = [f for f in self if f["file"] == file]
        assert len(found) == 1, [f["file"] for f in self]
        return found[0]


@pytest.fixture
def drawn(monkeypatch, tool):
    import Kinvera

    figures = Drawn()

    def record(file, tight):
        axes = plt.gca()
        formatter = axes.xaxis.get_major_formatter()
        figures.append({
            "file": file,
            "tight": tight,
            "xlabel": axes.get_xlabel(),
            "ylabel": axes.get_ylabel(),
            "title": axes.get_title(),
            "texts": [(t.get_position(), t.get_text()) for t in axes.texts],
            "lines": [(l.get_label(), matplotlib.colors.to_hex(l.get_color()), l.get_marker(),
                       l.get_linestyle(), l.get_xdata(), l.get_ydata()) for l in axes.lines],
            "legend": [t.get_text() for t in axes.get_legend().get_texts()]
            if axes.get_legend() else None,
            "error_bars": len(axes.containers),
            "math_text_x": getattr(formatter, "get_useMathText", lambda: None)(),
            "locked": Kinvera.rlock._is_owned(),
        })

    savefig = plt.savefig

    def saving(path, **options):
        # A figure is written beside its file as ".<file>.<token>.tmp", then renamed.
        scratch = re.fullmatch(r"\.(.+)\.[0-9-]+\.tmp", Path(path).name)
        assert scratch and options.get("format") == "png", path
        record(scratch[1], options.get("bbox_inches") == "tight")
        assert Path(path).parent == Path(Kinvera.imagepath)
        savefig(path, **options)

    def showing(*args, **kwargs):
        record(None, False)

    monkeypatch.setattr(plt, "savefig", saving)
    monkeypatch.setattr(plt, "show", showing)
    return figures


# ---- results -------------------------------------------------------------------------------


def mean_E_and_log10_A(tool, method, data):
    """(E in J/mol, log10 A per minute) of a method, its means for the level methods."""
    if method == "ASTME698":
        return tool.ASTME698(data, 4)[0], None
    if method == "ASTME1641":
        return tuple(tool.ASTME1641(data, 4)[:2])
    if method == "ASTME2890":
        return tuple(tool.ASTME2890(data, 4)[2:4])
    if method in ("OFW", "KAS"):
        return tuple(getattr(tool, method)(TGData=data, n_eachfile=4)[2:4])
    if method == "Friedman":  # A per hour
        result = tool.Friedman(data, 4, 19)
        return np.mean(result[5]), np.mean(result[7]) - np.log10(60)
    result = quiet(tool.NumericalOptimization, TGData=data, n_eachfile=4, NIsoalpha=19)
    return np.mean(result[0]) * 1000, np.mean(result[1])


@pytest.mark.parametrize("method, E_tolerance, log10_A_tolerance", [
    ("ASTME698", 0.01, None),
    ("ASTME1641", 0.01, 0.05),
    ("ASTME2890", 0.01, 0.1),
    ("OFW", 0.025, 0.3),
    ("KAS", 0.01, 0.1),
    ("Friedman", 0.01, 0.05),
    ("NumericalOptimization", 0.01, 0.1),
])
def test_first_order_runs_give_back_their_E_and_A(tool, first_order, method, E_tolerance,
                                                  log10_A_tolerance):
    E, log10_A = mean_E_and_log10_A(tool, method, first_order)
    assert abs(E / E_TRUE - 1) < E_tolerance, E
    if log10_A_tolerance is not None:
        assert abs(log10_A - LOG10_A_TRUE) < log10_A_tolerance, log10_A


def test_results_agree_with_the_independent_script(tool):
    data = awkward_runs()
    close = dict(rtol=1e-4, atol=0)

    e698, ref = tool.ASTME698(data, 4), reference.e698(data)
    np.testing.assert_allclose([e698[0], e698[5]], [ref["E"], ref["R2"]], **close)
    np.testing.assert_allclose(e698[1], 1 / ref["T_peak"], **close)

    e1641, ref = tool.ASTME1641(data, 4), reference.e1641(data)
    np.testing.assert_allclose([e1641[0], e1641[1], e1641[2], e1641[8]],
                               [ref["E"], ref["log10_A"], ref["R2"], ref["E_err"]], **close)
    np.testing.assert_allclose(e1641[3], 1 / ref["T_alpha"], **close)

    e2890, ref = tool.ASTME2890(data, 4), reference.e2890(data)
    np.testing.assert_allclose(e2890[2:4], [ref["E"], ref["log10_A"]], **close)
    assert e2890[4:6] == [f"{ref['R2']:.5f}", f"{ref['R2_width']:.5f}"]
    np.testing.assert_allclose(np.exp(e2890[1][1]), ref["width"], **close)

    for method in ("OFW", "KAS", "Friedman"):
        result, ref = getattr(tool, method)(data, 4, 19), reference.isoconversional(data, method)
        if method == "Friedman":
            E, log10_A, r2 = result[5], result[7], result[9]
        else:
            E, log10_A, r2 = result[0], result[1], result[4]
            np.testing.assert_allclose(result[2:4], [ref["mean_E"], ref["mean_log10_A"]], **close)
        np.testing.assert_allclose(E, ref["E"], **close, err_msg=method)
        np.testing.assert_allclose(log10_A, ref["log10_A"], **close, err_msg=method)
        np.testing.assert_allclose(r2, ref["R2"], **close, err_msg=method)

    # The simplex search follows the last bit of its objective: means within 3 %.
    fit, ref = quiet(tool.NumericalOptimization, data, 4), quiet(reference.numerical_fit, data)
    assert np.mean(fit[0]) == pytest.approx(np.mean(ref["E_kJ"]), rel=0.03)
    assert np.mean(fit[1]) == pytest.approx(np.mean(ref["log10_A"]), rel=0.03)

    T_rows, measured, simulated = reference.conversion_fit(data, E_TRUE, 10**LOG10_A_TRUE)
    series = tool.Alpha_calculated(TGData=data, n_eachfile=4, E=E_TRUE, A=10**LOG10_A_TRUE,
                                   exportname="KAS")
    for ours, theirs in zip(series, (T_rows, measured, simulated)):
        np.testing.assert_allclose(np.array(ours), np.array(theirs), rtol=1e-6, atol=1e-9)


def copies_of_one_run(data):
    return data[4:8] * 3


def beside_a_run_that_loses_no_mass(data):
    data = list(data)
    data[5] = np.full_like(data[5], 100.0)
    return data


def a_lone_run(data):
    return data[4:8]


@pytest.mark.parametrize("runs_of", [copies_of_one_run, beside_a_run_that_loses_no_mass,
                                     a_lone_run])
def test_the_conversion_fit_simulates_runs_that_no_line_over_the_rates_takes(tool, first_order,
                                                                            runs_of):
    # The simulation fits nothing over the heating rates: it simulates each run as it is, while
    # the methods that draw a line over the rates still refuse these runs.
    data = runs_of(first_order)
    series = tool.Alpha_calculated(TGData=data, n_eachfile=4, E=E_TRUE, A=10**LOG10_A_TRUE,
                                   exportname="KAS")
    for ours, theirs in zip(series, reference.conversion_fit(data, E_TRUE, 10**LOG10_A_TRUE)):
        np.testing.assert_allclose(np.array(ours), np.array(theirs), rtol=1e-6, atol=1e-9)
    with pytest.raises(ValueError, match="heats at 10 K/min|loses no mass|two or more heating"):
        tool.KAS(TGData=data, n_eachfile=4)


def test_records_are_laid_out_as_views_and_reports_read_them(tool, first_order):
    nf = 3
    e698 = tool.ASTME698(first_order, 4)
    assert type(e698) is tuple and len(e698) == 6
    assert [np.shape(e698[i]) for i in range(1, 5)] == [(nf,), (nf,), (2,), (2,)]
    assert e698[3].tolist() == [np.max(e698[1]), np.min(e698[1])]  # the larger 1/T first

    e1641 = tool.ASTME1641(first_order, 4)
    assert type(e1641) is tuple and len(e1641) == 9
    assert isinstance(e1641[7], np.ndarray) and e1641[7].shape == () and str(e1641[7]) == "0.05"
    assert isinstance(e1641[5], list) and e1641[5][0] == np.max(e1641[3])
    fit = tool.ASTME1641_f(first_order, 4, e1641[7])
    assert len(fit) == 7 and fit[0] == e1641[0] and fit[1] == e1641[8]
    assert np.log10(fit[2]) == pytest.approx(e1641[1])
    assert fit[3] == pytest.approx(fit[2] * fit[1] / fit[0])
    assert fit[6] == [e1641[5], e1641[6]]

    e2890 = tool.ASTME2890(first_order, 4)
    assert type(e2890) is list and len(e2890) == 6
    assert e2890[4] == f"{float(e2890[4]):.5f}" and len(e2890[4].split(".")[1]) == 5
    assert e2890[0][2] == [np.max(e2890[0][0]), np.min(e2890[0][0])]
    assert e2890[0][3] == [np.min(e2890[0][1]), np.max(e2890[0][1])]
    assert e2890[1][2] == [np.min(e2890[1][0]), np.max(e2890[1][0])]

    kas = tool.KAS(TGData=first_order, n_eachfile=4, NIsoalpha=10)
    assert type(kas) is tuple and len(kas) == 14
    assert all(np.shape(kas[i]) == (10,) for i in (0, 1, 4, 9, 10, 11, 12, 13))
    assert len(kas[5]) == 10 and all(np.shape(x) == (nf,) for x in kas[5] + kas[6])
    np.testing.assert_array_equal(kas[1], kas[11])
    assert kas[3] == pytest.approx(np.mean(kas[1]))
    assert kas[2] / 1000 == pytest.approx(np.mean(kas[10]))
    np.testing.assert_allclose(kas[12], tool.KAS(first_order, 4, 10)[12])
    ofw = tool.OFW(first_order, 4)
    # ln β of each run, as the C library rounds it (numpy's vector log may differ in the last bit)
    assert all(list(y) == [math.log(b) for b in (5.0, 10.0, 20.0)] for y in ofw[6])

    friedman = tool.Friedman(first_order, 4)
    assert type(friedman) is list and len(friedman) == 10
    np.testing.assert_array_equal(friedman[4], np.linspace(0.05, 0.95, 19))

    fits = [quiet(tool.NumericalOptimization, first_order, 4, levels) for levels in (None, 10)]
    assert type(fits[0]) is tuple and [np.shape(f) for f in fits[0]] == [(100,), (100,)]
    np.testing.assert_array_equal(fits[0][0], fits[1][0])

    series = tool.Alpha_calculated(TGData=first_order, n_eachfile=4, E=E_TRUE, A=0,
                                   exportname="E1641")
    assert type(series) is tuple and [len(s) for s in series] == [nf, nf, nf]
    for i in range(nf):
        T = first_order[4 * i]
        assert series[0][i].shape == (100,) and series[0][i][[0, -1]].tolist() == [T[0], T[-1]]
        # A = 0: nothing decomposes, the simulated mass stays at the largest smoothed mass
        assert np.ptp(series[2][i]) == 0 and series[2][i][0] == pytest.approx(100, abs=0.01)


def test_levels_are_spread_from_5_to_95_percent(tool, first_order):
    levels = tool.OFW(first_order, 4, 100)[9]
    assert levels[0] == 0.05 and levels[-1] == 0.95
    np.testing.assert_allclose(np.diff(levels), 0.9 / 99)
    assert tool.KAS(first_order, 4, 1)[9].tolist() == [0.05]
    empty = tool.Friedman(first_order, 4, 0)
    assert [len(part) for part in empty] == [0] * 10
    assert np.isnan(tool.KAS(first_order, 4, 0)[2])
    with pytest.raises(ValueError, match="must not be negative, got -1"):
        tool.OFW(first_order, 4, -1)
    with pytest.raises(ValueError, match="far too many"):
        tool.KAS(first_order, 4, 10**12)
    with pytest.raises(TypeError):
        tool.OFW(first_order, 4, 19.0)


def test_lines_and_middle_file_follow_file_order(tool):
    data = awkward_runs()  # 5, 20, 2.5, 15 K/min
    result = tool.OFW(data, 4)
    for x, ends in zip(result[5], result[7]):
        assert ends == [x[0], x[-1]]  # first and last file, not the extremes
    # ASTM E1641 corrects with the second file's temperature: its result follows that file.
    swapped = data[4:8] + data[:4] + data[8:]
    assert tool.ASTME1641(swapped, 4)[0] != pytest.approx(tool.ASTME1641(data, 4)[0], rel=1e-9)
    assert reference.e1641(swapped)["E"] == pytest.approx(tool.ASTME1641(swapped, 4)[0], rel=1e-4)


def test_bad_arguments_are_refused_in_plain_words(tool, first_order):
    with pytest.raises(TypeError, match="TGData is missing"):
        tool.ASTME698(n_eachfile=4)
    with pytest.raises(ValueError, match="OFW|Ozawa-Flynn-Wall needs test files at two or more"):
        tool.OFW(first_order[:4], 4)
    with pytest.raises(TypeError, match="data_obtained_from must be a text"):
        tool.selfplot_errbar(0.1, 1, 0.1, 1641, "E", "(kJ/mol)")


# ---- faults mended -------------------------------------------------------------------------


def test_five_and_more_runs_get_colours_of_their_own(tool, drawn):
    rates = (2.0, 5.0, 10.0, 20.0, 40.0, 80.0)
    data = runs.tgdata(rates, 600)
    tool.Alpha_calculated(TGData=data, n_eachfile=4, E=E_TRUE, A=1e11, exportname="KAS")
    quiet(tool.NumericalOptimization, TGData=data, n_eachfile=4)
    for figure, tag in ((drawn.only("KAS_exp.png"), "exp"), (drawn.only(None), "act")):
        colours = [line[1] for line in figure["lines"]]
        assert colours[0::2] == colours[1::2]  # markers and line of a run share its colour
        assert colours[:8:2] == [matplotlib.colors.to_hex(c)
                                 for c in ("darkred", "orange", "dodgerblue", "black")]
        assert len(set(colours[0::2])) == 6
        assert figure["legend"][:4] == [f"{tag}2.0", "sim2.0", f"{tag}5.0", "sim5.0"]
        assert [line[2:4] for line in figure["lines"][:2]] == [("o", "None"), ("None", "-")]
        assert (figure["xlabel"], figure["ylabel"]) == ("T(K)", "Mass(%)")


@pytest.mark.parametrize("method", ["ASTME698", "ASTME1641"])
def test_correction_loops_refuse_points_that_rise_with_1_over_T(tool, first_order, method):
    swapped = list(first_order)
    swapped[2], swapped[10] = swapped[10], swapped[2]  # 5 and 20 K/min exchanged
    name = {"ASTME698": "ASTM E698", "ASTME1641": "ASTM E1641"}[method]
    with pytest.raises(ValueError, match=f"^{name}: the first estimate of the activation energy is "
                                         r"-\d+\.\d+ kJ/mol, not a positive number"):
        getattr(tool, method)(swapped, 4, save=True)
    assert plt.get_fignums() == []


def test_e1641_settles_beyond_its_table(tool):
    # E/RT at 5 % conversion is about 67: the splines of the table would run away there.
    data = runs.tgdata((5.0, 10.0, 20.0), 2000, E=320e3, log10_A=28.0, T_end=1000.0)
    E, log10_A = tool.ASTME1641(data, 4)[:2]
    assert E == pytest.approx(320e3, rel=0.002) and log10_A == pytest.approx(28.0, abs=0.05)


@pytest.mark.parametrize("share, invalid", [(0.88, 2), (0.6, 8)])
def test_means_leave_out_a_few_levels_without_a_finite_A(tool, share, invalid):
    data = crossing_tails(share)
    for method in ("OFW", "KAS"):
        result, ref = tool.KAS(data, 4) if method == "KAS" else tool.OFW(data, 4), None
        ref = reference.isoconversional(data, method)
        assert np.sum(~np.isfinite(result[1])) == invalid
        np.testing.assert_allclose(result[0], ref["E"], rtol=1e-9)  # the levels stay as they are
        if invalid * 5 <= 19:  # over the valid levels
            valid = np.isfinite(result[1])
            assert result[2] == pytest.approx(np.mean(result[0][valid]))
            assert result[3] == pytest.approx(np.mean(result[1][valid]))
        else:  # too many: plain means
            assert result[2] == pytest.approx(np.mean(result[0])) and np.isnan(result[3])


@pytest.mark.parametrize("rows", [60, 120])
def test_fit_finds_every_level_on_short_and_coarse_runs(tool, drawn, rows):
    # With 60 rows the run has no sample 99 for the window of the last levels; with 120 rows its
    # samples past 80 already lie beyond the highest levels.
    data = runs.tgdata((5.0, 10.0, 20.0), rows)
    fit = quiet(tool.NumericalOptimization, data, 4)
    assert np.isfinite(fit[0]).all() and np.mean(fit[0]) == pytest.approx(150, rel=0.03)
    figure = drawn.only(None)
    for label, _, _, _, T, mass in figure["lines"][0::2]:  # the measured mass at each level
        conversion = (mass.max() - mass) / (mass.max() - mass.min())
        np.testing.assert_allclose(conversion, np.linspace(0, 1, 101), atol=0.02, err_msg=label)


SHORT_RUN_NEEDS = [  # the call, the name it refuses a run under, the rows it needs of every run
    (lambda tool, data: tool.ASTME698(data, 4), "ASTM E698", 5),
    (lambda tool, data: tool.ASTME1641(data, 4), "ASTM E1641", 5),
    (lambda tool, data: tool.ASTME2890(data, 4), "ASTM E2890", 3),
    (lambda tool, data: tool.OFW(data, 4), "Ozawa-Flynn-Wall", 5),
    (lambda tool, data: tool.KAS(data, 4), "Kissinger-Akahira-Sunose", 5),
    (lambda tool, data: tool.Friedman(data, 4), "Friedman", 11),
    (lambda tool, data: tool.NumericalOptimization(data, 4), "Kinetic NOpt", 5),
    (lambda tool, data: tool.slfplot_MassConvtoTemp(data, 4), "MassConvtoTemp", 3),
    (lambda tool, data: tool.Alpha_calculated(data, 4, E_TRUE, 1e11, "KAS"), "Conversion Fit", 5),
    (lambda tool, data: tool.slfplot_DMassConv(data, 4, 2), "Conversion Rate", 5),
]


def with_middle_run(T, G, t):
    """Two long runs at 5 and 20 K/min around a middle run at 10 K/min of the given columns."""
    data = runs.tgdata((5.0, 10.0, 20.0), 400)
    data[4:8] = [T, G, 10.0, t]
    return data


@pytest.mark.parametrize("call, name, needed", SHORT_RUN_NEEDS,
                         ids=[name for _, name, _ in SHORT_RUN_NEEDS])
def test_a_run_too_short_for_a_method_is_refused_by_its_file_and_rows(tool, drawn, call, name,
                                                                      needed):
    for rows in (2, 4, 9, needed):
        T, G, _, t = runs.first_order_run(10.0, rows)
        data = with_middle_run(T, G, t)
        if rows < needed:
            with pytest.raises(ValueError,
                               match=f"^test file 2: it has {rows} rows; {name} needs at least "
                                     f"{needed}$"):
                quiet(call, tool, data)
        else:
            assert len(quiet(call, tool, data)) > 0


def test_a_short_count_says_which_rows_were_kept(tool):
    T, G, _, t = runs.first_order_run(10.0, 12)
    T[10] = T[9]  # a hold: the ramp keeps rows 1 to 9 and 11
    with pytest.raises(ValueError, match="^test file 2: it has 12 rows, of which only 10 heat "
                                         "steadily; Friedman needs at least 11$"):
        tool.Friedman(with_middle_run(T, G, t), 4)
    T, G, _, t = runs.first_order_run(10.0, 6)
    t[[2, 4]] = t[[1, 3]]  # the time stands still twice
    with pytest.raises(ValueError, match="^test file 2: it has 6 rows, of which only 4 advance "
                                         "in time; Conversion Rate needs at least 5$"):
        tool.slfplot_DMassConv(with_middle_run(T, G, t), 4, 1)


def test_error_bar_figures_name_the_units_of_A(tool, first_order, drawn):
    expected = {
        "OFW": ("OFW_E.png", "OFW_log10_A.png", "log10_A(min^-1)"),
        "KAS": ("KAS_E.png", "KAS_log10_A.png", "log10_A(min^-1)"),
        "Friedman": ("Friedman_E.png", "Friedman_logA.png", "logA(Log(h^-1))"),
    }
    for method, (energy, factor, label) in expected.items():
        result = getattr(tool, method)(first_order, 4, 19, save2=True)
        assert drawn.only(energy)["ylabel"] == "E(kJ/mol)"
        assert drawn.only(factor)["ylabel"] == label
        for figure in (drawn.only(energy), drawn.only(factor)):
            assert figure["tight"] and figure["xlabel"] == "MassConversion"
            assert figure["error_bars"] == 1
        E = drawn.only(energy)["lines"][0][5]
        np.testing.assert_allclose(E, (result[5] if method == "Friedman" else result[0]) / 1000)
    tool.ASTME1641(first_order, 4, save2=True)
    figure = drawn.only("1641_E.png")
    assert len(figure["lines"][0][4]) == 1 and figure["ylabel"] == "E(kJ/mol)"
    assert not any(f["file"] in ("E1641.png", "OFW.png", "KAS.png", "Friedman.png") for f in drawn)


# ---- figures -------------------------------------------------------------------------------


def test_method_figures_are_drawn_as_always(tool, first_order, drawn):
    e698 = tool.ASTME698(first_order, 4, save=True)
    figure = drawn.only("E698.png")
    assert (figure["xlabel"], figure["ylabel"], figure["tight"]) == ("1000/T", "log_10/beta", False)
    assert figure["texts"] == [((e698[3][1], e698[4][1]), f"R^2={e698[5]!r}")]
    black = "#000000"
    assert [l[1:4] for l in figure["lines"]] == [(black, "x", "None"), (black, "None", "-")]

    e1641 = tool.ASTME1641(first_order, 4, save=True)
    figure = drawn.only("E1641.png")
    assert (figure["xlabel"], figure["ylabel"]) == ("1/T", "log_10(beta)")
    assert figure["title"] == f"R^2={e1641[2]:.6f}"
    assert not figure["tight"] and "1641_E.png" not in [f["file"] for f in drawn]

    e2890 = tool.ASTME2890(first_order, 4, save=1)
    kissinger, width = drawn.only("E2890_1.png"), drawn.only("E2890_2.png")
    assert (kissinger["tight"], width["tight"]) == (True, False)
    assert kissinger["math_text_x"] and width["math_text_x"]
    assert (kissinger["ylabel"], width["ylabel"]) == ("ln(beta/T^2)", "ln(t)(min)")
    assert width["lines"][1][1] == "#008000"  # the green line
    assert kissinger["texts"][0][1] == f"R^2={e2890[4]}"
    assert width["texts"][0][1] == f"R^2={e2890[5]}"

    for method, file, ylabel, tight, r2 in (
            ("OFW", "OFW.png", "ln(beta)", False, repr),
            ("KAS", "KAS.png", "ln(beta/T^2)", False, lambda v: f"{v:.5f}"),
            ("Friedman", "Friedman.png", "ln(dalpha/dt),unit of time:HR", True, repr)):
        result = getattr(tool, method)(first_order, 4, save=True)
        figure = drawn.only(file)
        positions = (0, 1, 9) if method == "Friedman" else (5, 6, 4)
        x, y, r2_values = (result[i] for i in positions)
        assert (figure["xlabel"], figure["ylabel"], figure["tight"]) == ("1000/T", ylabel, tight)
        assert figure["math_text_x"] == (method != "Friedman")
        assert len(figure["lines"]) == 2 * 19
        texts = figure["texts"]
        assert [t for _, t in texts[:19]] == [f"R^2={r2(float(v))}" for v in r2_values]
        assert texts[0][0] == (x[0][-1], y[0][-1])
        height = y[0][0] if method == "KAS" else y[1][0]
        assert texts[19:] == [((x[1][0], height), "alpha=0.05"),
                              ((x[18][0], y[0][0] if method == "KAS" else y[18][0]), "alpha=0.95")]
        assert not any(f["file"].endswith(("_E.png", "_A.png", "_logA.png")) for f in drawn)
    assert all(f["locked"] for f in drawn)


def test_without_flags_nothing_is_drawn_and_the_record_is_the_same(tool, first_order, drawn):
    plain = tool.KAS(first_order, 4)
    drawing = tool.KAS(first_order, 4, 19, True, True)
    assert drawn and not plain[0] is drawing[0]
    for a, b in zip(plain, drawing):
        np.testing.assert_array_equal(np.array(a, dtype=object), np.array(b, dtype=object))
    count = len(drawn)
    tool.ASTME698(first_order, 4, save=0)
    tool.ASTME2890(first_order, 4, save=None)
    tool.ASTME1641(first_order, 4, False, False)
    tool.OFW(first_order, 4, 19, "", [])
    assert len(drawn) == count and plt.get_fignums() == []


FLAGGED_CALLS = {  # a method called with `flag` for each of its figure flags
    "ASTME698": lambda tool, data, flag: tool.ASTME698(data, 4, save=flag),
    "ASTME1641": lambda tool, data, flag: tool.ASTME1641(data, 4, flag, flag),
    "ASTME2890": lambda tool, data, flag: tool.ASTME2890(data, 4, save=flag),
    "KAS": lambda tool, data, flag: tool.KAS(data, 4, 19, flag, flag),
    "Alpha_calculated": lambda tool, data, flag: tool.Alpha_calculated(
        TGData=data, n_eachfile=4, E=E_TRUE, A=1e11, exportname=flag),
}


@pytest.mark.parametrize("method", FLAGGED_CALLS)
def test_an_empty_array_is_a_false_flag_and_one_of_several_values_is_refused(tool, first_order,
                                                                             drawn, method):
    call = FLAGGED_CALLS[method]
    tool.current_method = "OFW"
    with pytest.warns(DeprecationWarning):  # numpy's, as for `if flag:`
        result = call(tool, first_order, np.array([]))
    assert result is not None
    assert [f["file"] for f in drawn] == (["OFW_cur.png"] if method == "Alpha_calculated" else [])
    with pytest.raises(ValueError, match=r"(save|exportname) must be true or false, not"):
        call(tool, first_order, np.zeros(3))


def test_figures_close_and_release_the_lock_on_every_exit(tool, first_order, monkeypatch):
    import Kinvera

    monkeypatch.setattr(Kinvera, "imagepath", str(Path(Kinvera.imagepath) / "missing"))
    with pytest.raises(FileNotFoundError):
        tool.OFW(first_order, 4, save=True)
    assert plt.get_fignums() == []
    taken = []

    def another_thread():
        taken.append(Kinvera.rlock.acquire(timeout=1))
        if taken[-1]:
            Kinvera.rlock.release()

    worker = threading.Thread(target=another_thread)
    worker.start()
    worker.join()
    assert taken == [True]


def test_a_figure_waits_while_a_report_holds_the_lock(tool, drawn):
    from toolkit import hold_tool_lock

    worker = hold_tool_lock(0.4)
    start = time.perf_counter()
    tool.selfplot_errbar(X=[0.1, 0.2], Y=[1.0, 2.0], Y_err=[0.1, 0.1], data_obtained_from="t",
                         fig_name="E", Y_Axis_unit="(x)")
    waited = time.perf_counter() - start
    worker.join()
    assert waited > 0.2 and drawn.only("t_E.png")["ylabel"] == "E(x)"


def test_negative_errors_draw_bars_of_their_size(tool):
    import os
    import Kinvera

    path = os.path.join(Kinvera.imagepath, "neg_E.png")
    if os.path.exists(path):
        os.remove(path)
    tool.selfplot_errbar(X=[0.1, 0.2], Y=[1.0, 2.0], Y_err=[-0.1, 0.2], data_obtained_from="neg",
                         fig_name="E", Y_Axis_unit="(kJ/mol)")
    assert os.path.getsize(path) > 0
