"""The seven kinetic methods in plain numpy and scipy, written straight from their formulas.

This is the yardstick of the benchmark and the independent answer of the tests: it shares no code
with the tool. It smooths with scipy's own make_smoothing_spline, builds one spline and one grid
per run, and is written as a numpy user would write it. Every function takes TGData (four entries
per run: temperature in K, mass in %, heating rate in K/min, time in min) and returns a dict.

Like the tool, it takes each run through its heating ramp, bounds the correction loops of ASTM
E698 and E1641, uses the functions behind the E1641 table above E/RT = 60, takes the means of a
method over its valid levels when at most a fifth are invalid, and starts the search window of a
level of the numerical fit at the whole run where the run's own sample does not fit.
"""

import numpy as np
from scipy.interpolate import CubicSpline, make_smoothing_spline
from scipy.optimize import fmin
from scipy.special import expi
from scipy.stats import linregress

R = 8.314
LOG10_E = np.log10(np.e)


# ---- runs ----------------------------------------------------------------------------------


def heating_ramp(T, G, beta, t):
    """The rows of a run that heat steadily, and their heating rate."""
    T, G, t = (np.asarray(a, dtype=float) for a in (T, G, t))
    if np.all(np.diff(T) > 0) and np.all(np.diff(t) > 0):
        return T, G, float(beta), t
    lo, hi = T.min(), T.max()
    i = np.argmax(T >= lo + 0.25 * (hi - lo))
    j = np.argmax(T >= lo + 0.75 * (hi - lo))
    r = (T[j] - T[i]) / (t[j] - t[i])
    earlier_T = np.maximum.accumulate(T)[:-1]
    earlier_t = np.maximum.accumulate(t)[:-1]
    keep = (T[1:] > earlier_T) & (t[1:] > earlier_t) & (np.diff(T) >= r * np.diff(t) / 2)
    T, G, t = T[1:][keep], G[1:][keep], t[1:][keep]
    return T, G, float(np.mean(np.diff(T) / np.diff(t))), t


def runs_of(tgdata, n=4):
    return [heating_ramp(tgdata[n * i], tgdata[n * i + 1], tgdata[n * i + 2], tgdata[n * i + n - 1])
            for i in range(len(tgdata) // n)]


def smooth(x, y, lam):
    return make_smoothing_spline(x, y, lam=lam)(x)


def conversion(G):
    return (G.max() - G) / (G.max() - G.min())


def middle(files):
    return round(files / 2)


def iso_temperatures(T, alpha, levels, points):
    """The first grid temperature of least squared difference to each level."""
    grid = np.linspace(T.min(), T.max(), points)
    values = CubicSpline(T, alpha)(grid)
    return np.array([grid[np.argmin((values - level) ** 2)] for level in levels])


def means(E, log_A):
    """Means of E and log A over the valid entries when at most a fifth are invalid."""
    E, log_A = np.asarray(E, dtype=float), np.asarray(log_A, dtype=float)
    valid = np.isfinite(E) & np.isfinite(log_A)
    if 5 * (valid.size - valid.sum()) <= valid.size:
        E, log_A = E[valid], log_A[valid]
    with np.errstate(invalid="ignore"):
        return (np.mean(E) if E.size else np.nan, np.mean(log_A) if log_A.size else np.nan,
                int(valid.sum()))


def settle(estimate, correct):
    """The correction loop, bounded: (estimate, corrected)."""
    corrected = correct(estimate)
    for _ in range(100):
        if not all(value > 0 and np.isfinite(value) for value in (estimate, corrected)):
            raise ValueError("the activation energy is not a positive number")
        if 0.99 * estimate <= corrected <= 1.01 * estimate:
            return estimate, corrected
        estimate, corrected = corrected, correct(corrected)
    raise ValueError("the activation energy did not settle")


# ---- ASTM methods --------------------------------------------------------------------------


def e698(tgdata, n=4):
    runs = runs_of(tgdata, n)
    beta = np.array([run[2] for run in runs])
    T_peak = np.zeros(len(runs))
    for i, (T, G, _, t) in enumerate(runs):
        G = smooth(t, G, 0.0008)
        p = np.argmin(np.diff(G) / np.diff(T))
        T_peak[i] = (T[p] + T[p + 1]) / 2
    fit = linregress(1 / T_peak, np.log10(beta))
    x = np.arange(5, 75)
    D = CubicSpline(x, np.round(1 + 2 / x, 4))
    T_m = T_peak[middle(len(runs))]
    _, E = settle(-2.19 * R * fit.slope, lambda E: -2.303 * R * fit.slope / D(E / R / T_m))
    return {"E": float(E), "R2": fit.rvalue**2, "T_peak": T_peak}


E1641_A = [5.3699, 5.898, 6.4167, 6.928, 7.433, 7.933, 8.427, 8.918, 9.406, 9.89, 10.372, 10.851,
           11.3277, 11.803, 12.276, 12.747, 13.217, 13.686, 14.153, 14.619, 15.084, 15.547,
           16.0104, 16.472, 16.933, 17.394, 17.853, 18.312, 18.77, 19.228, 19.684, 20.141,
           20.5967, 21.052, 21.507, 21.961, 22.415, 22.868, 23.321, 23.774, 24.226, 24.678,
           25.1295, 25.5806, 26.0314, 26.482, 26.9323, 27.3823, 27.8319, 28.2814, 28.7305,
           29.1794, 29.6281]
E1641_B = [0.5398, 0.5281, 0.5187, 0.511, 0.505, 0.5, 0.494, 0.491, 0.488, 0.484, 0.482, 0.479,
           0.477, 0.475, 0.473, 0.471, 0.47, 0.469, 0.467, 0.466, 0.465, 0.463, 0.4629, 0.462,
           0.461, 0.461, 0.459, 0.459, 0.458, 0.458, 0.456, 0.456, 0.4558, 0.455, 0.455, 0.454,
           0.454, 0.453, 0.453, 0.453, 0.452, 0.452, 0.4515, 0.4511, 0.4508, 0.4506, 0.4503, 0.45,
           0.4498, 0.4495, 0.4491, 0.4489, 0.4487]


def e1641(tgdata, n=4, level=0.05):
    R1641 = 8.316
    runs = runs_of(tgdata, n)
    beta = np.array([run[2] for run in runs])
    T_alpha = np.zeros(len(runs))
    for i, (T, G, _, t) in enumerate(runs):
        G = smooth(t, G, 0.0005)
        alpha = 1 - (G - G.min()) / (G.max() - G.min())
        T_alpha[i] = iso_temperatures(T, alpha, [level], 10000)[0]
    fit = linregress(1.0 / T_alpha, np.log10(beta))
    x = np.arange(8, 61)
    spline_a, spline_b = CubicSpline(x, E1641_A), CubicSpline(x, E1641_B)

    def a(x):
        return -np.log10(np.exp(-x) / x + expi(-x)) if x > 60 else spline_a(x)

    def b(x):
        return LOG10_E * (1 + 2 / x) if x > 60 else spline_b(x)

    c = middle(len(runs)) - 1
    k = fit.slope
    estimate, E = settle(-(R1641 / 0.457) * k, lambda E: -R1641 * k / b(E / R1641 / T_alpha[c]))
    x_c = estimate / R1641 / T_alpha[c]
    E_err = R1641 * fit.stderr / b(x_c)
    A = -beta[c] * R1641 / E * np.log(1 - level) * 10 ** a(x_c)
    return {"E": float(E), "E_err": float(E_err), "log10_A": float(np.log10(A)),
            "R2": fit.rvalue**2, "T_alpha": T_alpha}


def e2890(tgdata, n=4):
    runs = runs_of(tgdata, n)
    beta = np.array([run[2] for run in runs])
    T_peak, width = np.zeros(len(runs)), np.zeros(len(runs))
    for i, (T, G, b, _) in enumerate(runs):
        rate = np.diff(G) / np.diff(T)
        p = np.argmin(rate)
        T_peak[i] = T[p]
        spline = CubicSpline(T[:-1], rate)
        sides = []
        for grid in (np.linspace(T[p], T[-1], 100000), np.linspace(T[0], T[p], 100000)):
            sides.append(grid[np.argmin((spline(grid) - rate[p] / 2) ** 2)])
        width[i] = (sides[0] - sides[1]) / b
    kissinger = linregress(1 / T_peak, np.log(beta / T_peak**2))
    half_width = linregress(1 / T_peak, np.log(width))
    return {"E": -kissinger.slope * R,
            "log10_A": float(np.log10(-kissinger.slope * np.exp(kissinger.intercept))),
            "R2": kissinger.rvalue**2, "R2_width": half_width.rvalue**2, "T_peak": T_peak,
            "width": width}


def conversion_fit(tgdata, E, A, n=4):
    """Per run: 100 temperatures, the smoothed mass there and the first-order mass there."""
    T_rows, measured, simulated = [], [], []
    for T, G, beta, t in runs_of(tgdata, n):
        G = smooth(t, G, 0.0005)
        grid = np.linspace(T.min(), T.max(), 100)
        x = E / (R * grid)
        integral = grid * np.exp(-x) + (E / R) * expi(-x)
        alpha = 1 - np.exp(-A / beta * integral)
        T_rows.append(grid)
        measured.append(CubicSpline(T, G)(grid))
        simulated.append(G.max() - (G.max() - G.min()) * alpha)
    return T_rows, measured, simulated


# ---- isoconversional methods ---------------------------------------------------------------


def isoconversional(tgdata, method, levels=19, n=4):
    """method "OFW", "KAS" or "Friedman": per level E, E_err, lnA, lnA_err, R2, and the means."""
    runs = runs_of(tgdata, n)
    beta = np.array([run[2] for run in runs])
    alphas = np.linspace(0.05, 0.95, levels)
    T_iso = np.zeros((len(runs), levels))
    rate_iso = np.zeros((len(runs), levels))
    for i, (T, G, b, t) in enumerate(runs):
        alpha = conversion(smooth(t, G, 5e-05))
        T_iso[i] = iso_temperatures(T, alpha, alphas, 100000)
        if method == "Friedman":
            rate = np.convolve(np.diff(alpha) / np.diff(T) * b * 60, np.ones(10) / 10, mode="same")
            rate_iso[i] = CubicSpline(T[:-1], rate)(T_iso[i])
    out = {key: np.zeros(levels) for key in ("E", "E_err", "lnA", "lnA_err", "R2")}
    for j, a in enumerate(alphas):
        x = 1 / T_iso[:, j]
        if method == "OFW":
            y = np.log(beta)
        elif method == "KAS":
            y = np.log(beta / T_iso[:, j] ** 2)
        else:
            y = np.log(rate_iso[:, j])
        fit = linregress(x, y)
        k, c = fit.slope, fit.intercept
        with np.errstate(invalid="ignore", divide="ignore"):  # E <= 0 leaves no ln A
            if method == "OFW":
                E, E_err = -k * R / 1.052, R * fit.stderr / 1.052
                lnA = c + 5.331 - np.log((E / R) / -np.log(1 - a))
                lnA_err = fit.intercept_stderr + E_err / E
            elif method == "KAS":
                E, E_err = -k * R, R * fit.stderr
                lnA = c - np.log(R / (E * -np.log(1 - a)))
                lnA_err = fit.intercept_stderr + E_err / E
            else:
                E, E_err = -k * R, R * fit.stderr
                lnA, lnA_err = c - np.log(1 - a), fit.intercept_stderr
        for key, value in zip(out, (E, E_err, lnA, lnA_err, fit.rvalue**2)):
            out[key][j] = value
    out["levels"] = alphas
    out["T_iso"] = T_iso
    out["log10_A"] = out["lnA"] * LOG10_E
    out["mean_E"], out["mean_log10_A"], out["valid"] = means(out["E"], out["log10_A"])
    return out


# ---- numerical fit -------------------------------------------------------------------------


def temperature_integral(T, E):
    x = (-E / R) / T
    return T * np.exp(x) + (E / R) * expi(x)


def start_estimate(runs):
    grids, rates, betas = [], [], []
    for T, G, beta, t in runs:
        alpha = conversion(smooth(t, G, 5e-05))
        mid = T[:-1] + 0.5 * np.diff(T)
        grid = np.linspace(mid.min(), mid.max(), 100)
        rate = smooth(grid, CubicSpline(mid, np.diff(alpha) / np.diff(T))(grid), 5e-05)
        rates.append(rate / np.trapz(rate, grid))
        grids.append(grid)
        betas.append(beta)
    grids, rates, betas = np.array(grids), np.array(rates), np.array(betas)[:, None]

    def mean_square(x):
        E, A = x
        model = A / betas * np.exp((-E / R) / grids - A / betas * temperature_integral(grids, E))
        return np.mean((model - rates) ** 2)

    return fmin(mean_square, [80000, np.exp(7)], disp=False)


def numerical_fit(tgdata, n=4):
    """E (kJ/mol) and log10 A of each of the 100 steps, the start estimate, and the measured and
    simulated mass at the level temperatures."""
    runs = runs_of(tgdata, n)
    levels = np.linspace(0, 1, 101)
    T_levels, measured = np.zeros((len(runs), 101)), np.zeros((len(runs), 101))
    limits = np.zeros((len(runs), 2))
    for f, (T, G, _, t) in enumerate(runs):
        G = smooth(t, G, 5e-05)
        alpha = conversion(G)
        spline = CubicSpline(T, alpha)
        for j, level in enumerate(levels):
            start = T.min()
            if 1 <= j <= len(T) and alpha[j - 1] <= level:
                start = T[j - 1]
            grid = np.linspace(start, T.max(), 1000)
            T_levels[f, j] = grid[np.argmin((spline(grid) - level) ** 2)]
        measured[f] = CubicSpline(T, G)(T_levels[f])
        limits[f] = G.max(), G.min()
    beta = np.array([run[2] for run in runs])
    x0 = start_estimate(runs)

    def rk4(alpha, h, E, A, T):
        def rate(T, a):
            return A / beta * np.exp((-E / R) / T) * (1 - a)
        k1 = rate(T, alpha)
        k2 = rate(T + h / 2, alpha + h * k1 * 0.5)
        k3 = rate(T + h / 2, alpha + h * k2 * 0.5)
        k4 = rate(T + h, alpha + h * k3)
        return alpha + h * (k1 + 2 * k2 + 2 * k3 + k4) / 6

    simulated = np.zeros((len(runs), 101))
    E, A = np.zeros(100), np.zeros(100)
    for k in range(100):
        h = T_levels[:, k + 1] - T_levels[:, k]

        def squares(x):
            marched = rk4(simulated[:, k], h, x[0], x[1], T_levels[:, k])
            return np.sum((levels[k + 1] - marched) ** 2)

        E[k], A[k] = fmin(squares, x0, disp=False)
        simulated[:, k + 1] = rk4(simulated[:, k], h, E[k], A[k], T_levels[:, k])
    with np.errstate(invalid="ignore", divide="ignore"):
        log10_A = np.log10(A)
    mass = limits[:, :1] - (limits[:, :1] - limits[:, 1:]) * simulated
    return {"E_kJ": E / 1000, "log10_A": log10_A, "start": x0, "T_levels": T_levels,
            "measured": measured, "simulated": mass}
