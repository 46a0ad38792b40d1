"""Noise-free first-order runs: the conversion of dα/dT = (A/β)·exp(−E/(R·T))·(1 − α) in
closed form, 1 − α = exp(−(A/β)·Λ(T)), with Λ(T) = T·e^{−x} + (E/R)·Ei(−x)
and x = E/(R·T)."""

import numpy as np
from scipy.special import expi

R = 8.314


def temperature_integral(T, E):
    x = E / (R * T)
    return T * np.exp(-x) + (E / R) * expi(-x)


def first_order_run(beta, rows, E=150e3, log10_A=11.0, T_start=400.0, T_end=900.0, loss=60.0):
    """One run at `beta` K/min: temperature (K), mass (% of the initial mass), heating rate and
    time (min, from 0), on `rows` evenly spaced temperatures."""
    T = np.linspace(T_start, T_end, rows)
    alpha = 1 - np.exp(-(10.0**log10_A / beta) * temperature_integral(T, E))
    G = 100 - loss * alpha
    t = (T - T_start) / beta
    return T, G, float(beta), t


def tgdata(rates=(5.0, 10.0, 20.0), rows=2000, **model):
    """TGData of one run per heating rate, four entries per file."""
    data = []
    for beta in rates:
        data.extend(first_order_run(beta, rows, **model))
    return data
