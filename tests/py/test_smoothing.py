"""smooth_module.make_smoothing_spline against scipy and against a 50-digit solution."""

import os
import sys
from pathlib import Path

import numpy as np
import pytest
from scipy.interpolate import make_smoothing_spline as scipy_spline

BUILD_DIR = os.environ.get("KINVERA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build")
TOOL_DIR = Path(BUILD_DIR) / "Kinvera"
if str(TOOL_DIR) not in sys.path:
    sys.path.insert(0, str(TOOL_DIR))

import smooth_module  # noqa: E402

make_smoothing_spline = smooth_module.make_smoothing_spline


def mass_curve(n, seed=0, start=0.0, span=60.0):
    """Time in min and mass in %: sigmoid loss from 100 to 76 with 0.01 % noise.

    Times are evenly spaced with a little jitter and rounded to 4 decimals, as instruments write.
    """
    rng = np.random.default_rng(seed)
    step = span / (n - 1)
    t = start + np.arange(n) * step + rng.uniform(-0.2, 0.2, n) * step
    t = np.round(t, 4)
    mass = 100.0 - 24.0 / (1.0 + np.exp(-(t - start - span / 2) / (span / 15))) + rng.normal(0, 0.01, n)
    return t, mass


@pytest.mark.parametrize("n", [200, 20000])
@pytest.mark.parametrize("lam", [0.00005, 0.0005, 0.0008])
def test_matches_scipy_on_mass_curves(n, lam):
    t, mass = mass_curve(n, seed=n)
    smoothed = make_smoothing_spline(t, mass, lam=lam)(t)
    assert isinstance(smoothed, np.ndarray) and smoothed.dtype == np.float64
    assert smoothed.shape == (n,)
    expected = scipy_spline(t, mass, lam=lam)(t)
    assert np.max(np.abs(smoothed - expected)) < 1e-6
    # The smoothing must actually smooth: residuals of the order of the noise, not zero.
    assert 1e-4 < np.std(smoothed - mass) < 0.02


def exact_fit(x, y, lam, digits=50):
    """Fitted values solving (I + lam Q R^-1 Q^T) g = y densely in `digits` digits."""
    mp = pytest.importorskip("mpmath")
    ctx = mp.MPContext()
    ctx.dps = digits
    n = len(x)
    xs = [ctx.mpf(float(v)) for v in x]
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    q = ctx.zeros(n, n - 2)
    r = ctx.zeros(n - 2, n - 2)
    for j in range(n - 2):
        q[j, j], q[j + 1, j], q[j + 2, j] = 1 / h[j], -1 / h[j] - 1 / h[j + 1], 1 / h[j + 1]
        r[j, j] = (h[j] + h[j + 1]) / 3
        if j + 1 < n - 2:
            r[j, j + 1] = r[j + 1, j] = h[j + 1] / 6
    system = ctx.eye(n) + ctx.mpf(lam) * q * ctx.inverse(r) * q.T
    g = ctx.lu_solve(system, ctx.matrix([ctx.mpf(float(v)) for v in y]))
    return np.array([float(v) for v in g])


@pytest.mark.parametrize("lam", [0.0008, 1.0, 36.0])
def test_closer_than_scipy_to_exact_solution_on_close_x(lam):
    # A shown chart curve: temperature in K, 0.003 K apart, smoothed with the buttons' lam.
    t, mass = mass_curve(40, seed=7, start=300.0, span=0.12)
    exact = exact_fit(t, mass, lam)
    ours = np.max(np.abs(make_smoothing_spline(t, mass, lam=lam)(t) - exact))
    theirs = np.max(np.abs(scipy_spline(t, mass, lam=lam)(t) - exact))
    print(f"lam {lam}: ours {ours:.2e}, scipy {theirs:.2e} from the exact values")
    assert ours < 1e-10
    assert ours <= theirs + 1e-12


def test_matches_scipy_between_and_outside_the_data():
    rng = np.random.default_rng(11)
    x = np.cumsum(rng.uniform(0.05, 1.0, 30))
    y = np.sin(x) + rng.normal(0, 0.1, 30)
    w = rng.uniform(0.5, 2.0, 30)
    points = np.concatenate([rng.uniform(x[0] - 2, x[-1] + 2, 200), x[::-1], [x[0] - 5, x[-1] + 5]])
    for lam, weights in [(0.0, None), (0.01, None), (3.0, None), (0.5, w)]:
        ours = make_smoothing_spline(x, y, weights, lam=lam)(points)
        theirs = scipy_spline(x, y, w=weights, lam=lam)(points)
        np.testing.assert_allclose(ours, theirs, rtol=0, atol=1e-9, err_msg=f"lam {lam}")
    nowhere = make_smoothing_spline(x, y, lam=0.1)([np.nan, np.inf])
    assert np.isnan(nowhere).all()


def test_accepts_array_likes_and_keeps_the_shape_of_the_points():
    x, y = [0, 1, 2, 3, 4, 5, 6], [3, 1, 4, 1, 5, 9, 2]
    expected = scipy_spline(np.array(x, float), np.array(y, float), lam=0.7)
    for xs, ys in [(x, y), (np.array(x), np.array(y, dtype=np.int32)), (tuple(x), np.array(y, float))]:
        spline = make_smoothing_spline(xs, ys, lam=0.7)
        value = spline(2.5)
        assert type(value) is float
        assert value == pytest.approx(float(expected(2.5)), abs=1e-12)
        np.testing.assert_allclose(spline([1, 2]), expected([1, 2]), rtol=0, atol=1e-12)
    grid = np.linspace(-1, 7, 12).reshape(3, 4)
    assert spline(grid).shape == (3, 4)
    np.testing.assert_allclose(spline(grid), expected(grid), rtol=0, atol=1e-12)
    assert spline(np.array([])).shape == (0,)
    assert make_smoothing_spline(x, y, lam=1).__class__.__name__ == "SmoothingSpline"


X = [0.0, 1.0, 2.0, 3.0, 4.0, 5.0]
Y = [1.0, 2.0, 1.0, 2.0, 1.0, 2.0]


@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((X, Y[:4]), {"lam": 1}, "y has 4 values but x has 6"),
        ((X[:4], Y[:4]), {"lam": 1}, "at least 5 points, got 4"),
        (([0, 1, 2, 2, 4, 5], Y), {"lam": 1}, "x[3] = 2 follows x[2] = 2"),
        (([0, 1, 2, 3, 5, 4], Y), {"lam": 1}, "x[5] = 4 follows x[4] = 5"),
        (([0, 1, np.nan, 3, 4, 5], Y), {"lam": 1}, "x[2] = nan is not finite"),
        ((X, [1, 2, 1, np.inf, 1, 2]), {"lam": 1}, "y[3] = inf is not finite"),
        ((X, Y, [1, 1, 1, 1, -1, 1]), {"lam": 1}, "w[4] = -1 is not positive"),
        ((X, Y), {"lam": -0.001}, "lam must be a finite number >= 0, got -0.001"),
        ((X, Y), {"lam": float("nan")}, "got nan"),
        ((X, Y), {"lam": float("inf")}, "got inf"),
        ((X, Y), {}, "lam is required"),
        (([X, X], [Y, Y]), {"lam": 1}, "x must be one-dimensional, got shape (2, 6)"),
    ],
)
def test_rejects_bad_input_naming_the_problem(args, kwargs, message):
    with pytest.raises(ValueError) as raised:
        make_smoothing_spline(*args, **kwargs)
    assert message in str(raised.value)
