"""Writes the three sample test files of the standard format: Caoh2-05.txt, Caoh2-10.csv and
Caoh2-20.xlsx.

The runs are simulated, not measured: a first-order decomposition, the loss of water from calcium
hydroxide (about 24 % of the mass), at 5, 10 and 20 K/min,

    dα/dt = A · exp(−E / (R·T)) · (1 − α),    T = 30 °C + β·t,    mass = 100 − 24.3 · α  (%),

with E = 170 kJ/mol, A = 10^11.5 per minute and R = 8.314 J/(mol·K). α comes from the closed form
of the temperature integral, ∫exp(−E/RT) dT = T·exp(−E/RT) + (E/R)·Ei(−E/RT), so it carries no
integration error. The loss runs from about 360 °C to 535 °C. Time starts at 0 min; every run has
2481 rows, one per 0.25 K, up to 650 °C.

The runs are kept quiet on purpose: ASTM E2890 takes its peak temperatures from the unsmoothed
mass, where scatter of 0.0001 % already moves E by several per cent. The mass carries seeded noise
of 0.00001 % only, the temperature none, and the values are rounded as they are written (time 4,
temperature 3, mass 6 decimals). On these files the seven methods give E within 2 % of 170 kJ/mol
(Ozawa-Flynn-Wall, with its approximation of the temperature integral, farthest at +1.7 %).

Mass is in %, temperature in °C and time in minutes, under the titles that the standard format
requires.

    /usr/bin/python3 scripts/make_samples.py OUTPUT_FOLDER
"""

import argparse
import pathlib

import numpy as np
import openpyxl
from scipy.special import expi

E = 170e3  # J/mol
LOG10_A = 11.5  # A per minute
R = 8.314  # J/(mol K)
MASS_LOSS = 24.3  # % of the initial mass
START_C = 30.0
END_C = 650.0
KELVIN_PER_ROW = 0.25
SEED = 20240605

MASS_NOISE = 1e-5  # %, standard deviation
TITLES = {"time": "Time/min", "temp": "Temp/℃", "loss": "loss/%"}
DECIMALS = {"time": 4, "temp": 3, "loss": 6}


def temperature_integral(T):
    """∫ exp(−E/(R·T')) dT' up to T, less a constant."""
    x = E / (R * T)
    return T * np.exp(-x) + (E / R) * expi(-x)


def simulated_run(beta, rng):
    """Time (min), temperature (°C) and mass (%) of one run at `beta` K/min, by column key."""
    rows = int(round((END_C - START_C) / KELVIN_PER_ROW)) + 1
    t = np.arange(rows) * (KELVIN_PER_ROW / beta)
    celsius = START_C + beta * t
    kelvin = celsius + 273.15
    integral = temperature_integral(kelvin) - temperature_integral(kelvin[0])
    alpha = -np.expm1(-(10.0**LOG10_A / beta) * integral)
    mass = 100.0 - MASS_LOSS * alpha + rng.normal(0.0, MASS_NOISE, rows)
    mass[0] = 100.0
    columns = {"time": t, "temp": celsius, "loss": mass}
    return {key: np.round(values, DECIMALS[key]) for key, values in columns.items()}


def write_text(path, columns, order, delimiter):
    header = delimiter.join(TITLES[key] for key in order)
    table = np.column_stack([columns[key] for key in order])
    formats = [f"%.{DECIMALS[key]}f" for key in order]
    np.savetxt(path, table, delimiter=delimiter, header=header, comments="", fmt=formats,
               encoding="utf-8")


def write_workbook(path, columns, order):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    sheet.append([TITLES[key] for key in order])
    for row in zip(*(columns[key] for key in order)):
        sheet.append([float(v) for v in row])
    book.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=pathlib.Path, help="folder for the three files")
    folder = parser.parse_args().output
    folder.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(SEED)
    runs = {beta: simulated_run(beta, rng) for beta in (5, 10, 20)}
    write_text(folder / "Caoh2-05.txt", runs[5], ("temp", "time", "loss"), "\t")
    write_text(folder / "Caoh2-10.csv", runs[10], ("time", "temp", "loss"), ",")
    write_workbook(folder / "Caoh2-20.xlsx", runs[20], ("time", "temp", "loss"))


if __name__ == "__main__":
    main()
